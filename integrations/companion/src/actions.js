// The actions: each with its options and the request it makes from them, side
// by side. Options are clamped to the processor's limits before they leave:
// a value from a variable can be anything.

import { clampToLimit } from './limits.js'

const slotOption = (limits) => ({
	type: 'number',
	id: 'slot',
	label: 'Preset',
	default: 1,
	min: 1,
	max: limits.presets,
})
const groupOption = (limits) => ({
	type: 'number',
	id: 'group',
	label: 'Destination group',
	default: 1,
	min: 1,
	max: limits.groups,
})
const layerOption = (limits) => ({
	type: 'number',
	id: 'layer',
	label: 'Layer',
	default: 1,
	min: 1,
	max: limits.layers,
})
const modeOption = {
	type: 'dropdown',
	id: 'mode',
	label: 'Mode',
	default: 'toggle',
	choices: [
		{ id: 'toggle', label: 'Toggle' },
		{ id: 'on', label: 'On' },
		{ id: 'off', label: 'Off' },
	],
}

// 'toggle' (or nothing) asks for the opposite of what the processor reported.
const wanted = (mode, now) => (mode === 'toggle' || !mode ? !now : mode === 'on')

export const ACTIONS = {
	take: { name: 'Take', options: () => [], request: () => ['Take'] },
	cut_take: { name: 'Cut take', options: () => [], request: () => ['CutTake'] },
	fade: {
		name: 'Fade layer in/out',
		options: (limits) => [
			layerOption(limits),
			{
				type: 'dropdown',
				id: 'direction',
				label: 'Direction',
				default: 'in',
				choices: [
					{ id: 'in', label: 'Fade in' },
					{ id: 'out', label: 'Fade out' },
				],
			},
		],
		request: (o, s, limits) => [
			'FadeLayer',
			{ layer: clampToLimit(o.layer, limits.layers), in: o.direction !== 'out' },
		],
	},
	freeze: {
		name: 'Freeze',
		options: () => [modeOption],
		request: (o, s) => ['SetFreeze', { frozen: wanted(o.mode, s.frozen) }],
	},
	preset_load: {
		name: 'Load preset',
		options: (limits) => [slotOption(limits)],
		request: (o, s, limits) => ['LoadPreset', { slot: clampToLimit(o.slot, limits.presets) }],
	},
	preset_save: {
		name: 'Save preset',
		options: (limits) => [slotOption(limits)],
		request: (o, s, limits) => ['SavePreset', { slot: clampToLimit(o.slot, limits.presets) }],
	},
	group_take: {
		name: 'Take on a destination group',
		options: (limits) => [groupOption(limits)],
		request: (o, s, limits) => ['GroupTake', { group: clampToLimit(o.group, limits.groups) }],
	},
	group_preset_load: {
		name: 'Load preset on a destination group',
		options: (limits) => [groupOption(limits), slotOption(limits)],
		request: (o, s, limits) => [
			'GroupLoadPreset',
			{ group: clampToLimit(o.group, limits.groups), slot: clampToLimit(o.slot, limits.presets) },
		],
	},
	layer_enable: {
		name: 'Layer on/off',
		options: (limits) => [layerOption(limits), modeOption],
		request: (o, s, limits) => {
			const layer = clampToLimit(o.layer, limits.layers)
			return ['SetLayerEnabled', { layer, enabled: wanted(o.mode, !!s.layersOn[layer - 1]) }]
		},
	},
	layer_input: {
		name: 'Layer input',
		options: (limits) => [
			layerOption(limits),
			{ type: 'number', id: 'port', label: 'Input port', default: 1, min: 1, max: limits.ports },
			{ type: 'number', id: 'channel', label: 'Channel', default: 1, min: 1, max: limits.channels },
		],
		request: (o, s, limits) => [
			'SetLayerInput',
			{
				layer: clampToLimit(o.layer, limits.layers),
				port: clampToLimit(o.port, limits.ports),
				channel: clampToLimit(o.channel, limits.channels),
			},
		],
	},
	test_pattern_off: { name: 'Test pattern off', options: () => [], request: () => ['TestPatternOff'] },
	choose_processor: {
		name: 'Choose processor',
		options: () => [{ type: 'textinput', id: 'address', label: 'Processor address', default: '' }],
		request: (o) => ['SetCurrentProcessor', { address: String(o.address ?? '').trim() }],
	},
}

// Companion's action definitions; `run(id, options)` makes the request.
export function actionDefinitions(limits, run, log) {
	const definitions = {}
	for (const [id, action] of Object.entries(ACTIONS)) {
		definitions[id] = {
			name: action.name,
			options: action.options(limits),
			callback: async (event) => {
				try {
					await run(id, event.options)
				} catch (err) {
					log('warn', err.message)
				}
			},
		}
	}
	return definitions
}
