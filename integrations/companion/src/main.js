// The Companion module: connection settings, actions, feedbacks, variables
// and ready-made buttons over the Controller.

import { InstanceBase, InstanceStatus, combineRgb, runEntrypoint } from '@companion-module/base'
import { ACTIONS, Controller } from './controller.js'
import { isFrozen, isHealthy, isLayerOn, isOnLine, isPresetLive, variableValues } from './state.js'

const ORANGE = combineRgb(239, 156, 0)
const GREEN = combineRgb(0, 153, 51)
const RED = combineRgb(204, 0, 0)
const BLACK = combineRgb(0, 0, 0)
const WHITE = combineRgb(255, 255, 255)
const GREY = combineRgb(46, 46, 46)

const slotOption = { type: 'number', id: 'slot', label: 'Preset', default: 1, min: 1, max: 20 }
const groupOption = { type: 'number', id: 'group', label: 'Destination group', default: 1, min: 1, max: 4 }
const layerOption = { type: 'number', id: 'layer', label: 'Layer', default: 1, min: 1, max: 4 }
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

const ACTION_OPTIONS = {
	fade: [
		layerOption,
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
	freeze: [modeOption],
	preset_load: [slotOption],
	preset_save: [slotOption],
	group_take: [groupOption],
	group_preset_load: [groupOption, slotOption],
	layer_enable: [layerOption, modeOption],
	layer_input: [
		layerOption,
		{ type: 'number', id: 'port', label: 'Input port', default: 1, min: 1, max: 6 },
		{ type: 'number', id: 'channel', label: 'Channel', default: 1, min: 1, max: 3 },
	],
	choose_processor: [{ type: 'textinput', id: 'address', label: 'Processor address', default: '' }],
}

const STATUS = {
	connecting: InstanceStatus.Connecting,
	ok: InstanceStatus.Ok,
	disconnected: InstanceStatus.ConnectionFailure,
	bad_token: InstanceStatus.AuthenticationFailure ?? InstanceStatus.BadConfig,
}

class ZQ770Instance extends InstanceBase {
	async init(config) {
		this.controller = new Controller()
		this.controller.on('status', (status, message) => this.updateStatus(STATUS[status], message ?? null))
		this.controller.on('changed', () => {
			this.checkFeedbacks()
			this.setVariableValues(variableValues(this.controller.state))
		})
		this.setActionDefinitions(this.actionDefinitions())
		this.setFeedbackDefinitions(this.feedbackDefinitions())
		this.setVariableDefinitions([
			{ variableId: 'processor_name', name: 'Processor name' },
			{ variableId: 'processor_address', name: 'Processor address' },
			{ variableId: 'round_trip_ms', name: 'Round trip (ms)' },
			{ variableId: 'current_preset', name: 'Current preset' },
			{ variableId: 'working_mode', name: 'Working mode' },
		])
		this.setPresetDefinitions(this.presetDefinitions())
		this.controller.start(config)
	}

	async destroy() {
		this.controller?.stop()
	}

	async configUpdated(config) {
		this.controller.start(config)
	}

	getConfigFields() {
		return [
			{ type: 'textinput', id: 'host', label: 'Host', width: 8, default: '127.0.0.1' },
			{ type: 'number', id: 'port', label: 'Port', width: 4, default: 4477, min: 1, max: 65535 },
			{
				type: 'textinput',
				id: 'token',
				label: 'Token (only for a server on another machine)',
				width: 12,
				default: '',
			},
		]
	}

	actionDefinitions() {
		const definitions = {}
		for (const [id, action] of Object.entries(ACTIONS)) {
			definitions[id] = {
				name: action.name,
				options: ACTION_OPTIONS[id] || [],
				callback: async (event) => {
					try {
						await this.controller.run(id, event.options)
					} catch (err) {
						this.log('warn', err.message)
					}
				},
			}
		}
		return definitions
	}

	feedbackDefinitions() {
		const state = () => this.controller.state
		const boolean = (name, style, options, callback) => ({
			type: 'boolean',
			name,
			defaultStyle: style,
			options,
			callback: (feedback) => callback(feedback.options),
		})
		return {
			online: boolean('Processor on line', { bgcolor: GREEN, color: WHITE }, [], () => isOnLine(state())),
			preset_live: boolean('Preset live', { bgcolor: ORANGE, color: BLACK }, [slotOption], (o) =>
				isPresetLive(state(), Number(o.slot)),
			),
			layer_on: boolean('Layer on', { bgcolor: ORANGE, color: BLACK }, [layerOption], (o) =>
				isLayerOn(state(), Number(o.layer)),
			),
			frozen: boolean('Frozen', { bgcolor: RED, color: WHITE }, [], () => isFrozen(state())),
			healthy: boolean('Connection healthy', { bgcolor: GREEN, color: WHITE }, [], () => isHealthy(state())),
		}
	}

	presetDefinitions() {
		const presets = {}
		for (let slot = 1; slot <= 20; ++slot) {
			presets[`preset_${slot}`] = {
				type: 'button',
				category: 'Presets',
				name: `Load preset ${slot}`,
				style: { text: `PRESET\\n${slot}`, size: '18', color: WHITE, bgcolor: GREY },
				steps: [{ down: [{ actionId: 'preset_load', options: { slot } }], up: [] }],
				feedbacks: [{ feedbackId: 'preset_live', options: { slot }, style: { bgcolor: ORANGE, color: BLACK } }],
			}
		}
		presets.take = {
			type: 'button',
			category: 'Transitions',
			name: 'Take',
			style: { text: 'TAKE', size: '24', color: WHITE, bgcolor: GREY },
			steps: [{ down: [{ actionId: 'take', options: {} }], up: [] }],
			feedbacks: [{ feedbackId: 'healthy', options: {}, style: { color: GREEN } }],
		}
		presets.cut_take = {
			type: 'button',
			category: 'Transitions',
			name: 'Cut take',
			style: { text: 'CUT', size: '24', color: WHITE, bgcolor: GREY },
			steps: [{ down: [{ actionId: 'cut_take', options: {} }], up: [] }],
			feedbacks: [],
		}
		presets.freeze = {
			type: 'button',
			category: 'Output',
			name: 'Freeze',
			style: { text: 'FREEZE', size: '18', color: WHITE, bgcolor: GREY },
			steps: [{ down: [{ actionId: 'freeze', options: { mode: 'toggle' } }], up: [] }],
			feedbacks: [{ feedbackId: 'frozen', options: {}, style: { bgcolor: RED, color: WHITE } }],
		}
		// Safe in front of an audience: it only ever takes a test pattern away.
		presets.test_pattern_off = {
			type: 'button',
			category: 'Output',
			name: 'Test pattern off',
			style: { text: 'PATTERN\\nOFF', size: '14', color: WHITE, bgcolor: GREY },
			steps: [{ down: [{ actionId: 'test_pattern_off', options: {} }], up: [] }],
			feedbacks: [],
		}
		presets.status = {
			type: 'button',
			category: 'Status',
			name: 'Processor status',
			style: { text: '$(zq770:processor_name)\\n$(zq770:round_trip_ms) ms', size: '14', color: WHITE, bgcolor: RED },
			steps: [],
			feedbacks: [{ feedbackId: 'online', options: {}, style: { bgcolor: GREEN, color: WHITE } }],
		}
		return presets
	}
}

runEntrypoint(ZQ770Instance, [])
