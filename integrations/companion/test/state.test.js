// What the buttons show, from answers and events, without a server.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { authenticationAnswer } from '../src/client.js'
import { ACTIONS } from '../src/controller.js'
import * as s from '../src/state.js'

function onLineScene() {
	const state = s.initialState()
	state.identified = true
	s.applyProcessorList(state, {
		processors: [
			{ address: '10.0.0.9', onLine: true, current: false, health: { roundTripMs: 3, resends: 0, timeouts: 0 } },
			{
				address: '192.168.1.5',
				name: 'ZQ770 V1.2',
				onLine: true,
				current: true,
				workingMode: 0,
				frozen: false,
				preset: null,
				health: { roundTripMs: 2, resends: 0, timeouts: 0 },
			},
		],
	})
	return state
}

test('preset live only after the processor reports the load, and not after the layers change', () => {
	const state = onLineScene()
	assert.equal(s.isPresetLive(state, 3), false)
	assert.equal(s.applyEvent(state, 'PresetLoaded', { address: '192.168.1.5', slot: 3 }), 'state')
	assert.equal(s.isPresetLive(state, 3), true)
	assert.equal(s.isPresetLive(state, 4), false)
	assert.equal(s.variableValues(state).current_preset, 3)
	// Another processor's load lights nothing here.
	s.applyEvent(state, 'PresetLoaded', { address: '10.0.0.9', slot: 4 })
	assert.equal(s.isPresetLive(state, 4), false)
	s.applyEvent(state, 'RecordChanged', { address: '192.168.1.5', area: 'layers', changes: [] })
	assert.equal(s.isPresetLive(state, 3), false)
})

test('off line turns every state feedback off', () => {
	const state = onLineScene()
	s.applyRecord(state, { address: '192.168.1.5', record: { SystemWork: 0, Freeze: 1, MosaicLayer: { Layer: [{ OnOff: 1 }, { OnOff: 0 }] } } })
	s.applyEvent(state, 'PresetLoaded', { address: '192.168.1.5', slot: 1 })
	const lit = () => [s.isOnLine(state), s.isFrozen(state), s.isLayerOn(state, 1), s.isLayerOn(state, 2), s.isPresetLive(state, 1), s.isHealthy(state)]
	assert.deepEqual(lit(), [true, true, true, false, true, true])
	s.applyEvent(state, 'ProcessorOffLine', { address: '192.168.1.5', reason: 'silent' })
	assert.deepEqual(lit(), [false, false, false, false, false, false])
	s.applyEvent(state, 'ProcessorOnLine', { address: '192.168.1.5' })
	// Back on line: the preset is not taken for live again until it is loaded.
	assert.deepEqual(lit(), [true, true, true, false, false, true])
})

test('health: a time-out in the last minute is not healthy, nor is no round trip yet', () => {
	const cases = [
		[{ onLine: true, roundTripMs: 4, resends: 2, timeouts: 0 }, true],
		[{ onLine: true, roundTripMs: 4, resends: 3, timeouts: 1 }, false],
		[{ onLine: true, roundTripMs: -1, resends: 0, timeouts: 0 }, false],
		[{ onLine: false, roundTripMs: 4, resends: 0, timeouts: 0 }, false],
	]
	for (const [health, healthy] of cases) {
		const state = onLineScene()
		s.applyEvent(state, 'HealthChanged', { address: '192.168.1.5', ...health })
		assert.equal(s.isHealthy(state), healthy, JSON.stringify(health))
	}
})

test('toggles ask for the opposite of what the processor reported', () => {
	const state = onLineScene()
	s.applyRecord(state, { record: { Freeze: 1, MosaicLayer: { Layer: [{ OnOff: 0 }, { OnOff: 1 }] } } })
	const cases = [
		['freeze', { mode: 'toggle' }, ['SetFreeze', { frozen: false }]],
		['freeze', { mode: 'on' }, ['SetFreeze', { frozen: true }]],
		['layer_enable', { layer: 2, mode: 'toggle' }, ['SetLayerEnabled', { layer: 2, enabled: false }]],
		['layer_enable', { layer: 1, mode: 'toggle' }, ['SetLayerEnabled', { layer: 1, enabled: true }]],
		['layer_enable', { layer: 9, mode: 'off' }, ['SetLayerEnabled', { layer: 4, enabled: false }]],
		['preset_load', { slot: 0 }, ['LoadPreset', { slot: 1 }]],
		['preset_save', { slot: '20' }, ['SavePreset', { slot: 20 }]],
		['layer_input', { layer: 2, port: 3 }, ['SetLayerInput', { layer: 2, port: 3, channel: 1 }]],
		['fade', { layer: 3, direction: 'out' }, ['FadeLayer', { layer: 3, in: false }]],
		['fade', { layer: 0 }, ['FadeLayer', { layer: 1, in: true }]],
		['group_take', { group: 7 }, ['GroupTake', { group: 4 }]],
		['group_preset_load', { group: 2, slot: 21 }, ['GroupLoadPreset', { group: 2, slot: 20 }]],
	]
	for (const [id, options, expected] of cases) assert.deepEqual(ACTIONS[id].request(options, state), expected, id)
})

test('variables', () => {
	const state = onLineScene()
	assert.deepEqual(s.variableValues(state), {
		processor_name: 'ZQ770 V1.2',
		processor_address: '192.168.1.5',
		round_trip_ms: 2,
		current_preset: '',
		working_mode: 'Mosaic',
	})
})

test('the challenge answer matches the server side', () => {
	// tst_api_protocol pins the server's answer to the same text.
	const a = authenticationAnswer('secret', 'salt', 'challenge')
	assert.equal(a, '39cfhx7et2iyoMZvoQ6o3OPLNSKgtMmy48GQ7jnvsdE=')
	assert.notEqual(a, authenticationAnswer('Secret', 'salt', 'challenge'))
	assert.match(a, /^[A-Za-z0-9+/]{43}=$/)
})
