// What the buttons show, from answers and events, without a server.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { authenticationAnswer } from '../../src/client.js'
import { ACTIONS } from '../../src/actions.js'
import { DEFAULT_LIMITS } from '../../src/limits.js'
import * as s from '../../src/state.js'

const SIM = '192.168.1.5'

function onLineScene() {
	const state = s.initialState()
	state.identified = true
	s.applyProcessorList(state, {
		processors: [
			{ address: '10.0.0.9', onLine: true, current: false, health: { roundTripMs: 3, resends: 0, timeouts: 0 } },
			{
				address: SIM,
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

// The events as zq770ctl serve sends them for a load of preset 3 whose layers
// differ from the current ones: the load, then its own layer report, both in
// the same millisecond (lab capture, simulator answering 300 ms late).
const loaded = (slot, address = SIM) => ['PresetLoaded', { address, slot }]
const layersChanged = (address = SIM) => [
	'RecordChanged',
	{
		address,
		area: 'layers',
		count: 3,
		changes: ['Layer 1 Hpos 100 → 0', 'Layer 1 Width 960 → 1920', 'Layer 1 Height 540 → 1080'],
	},
]

test('preset live: a load stays lit until another load or a later change of the layers', () => {
	// [what, [[ms, event], ...], the slot lit at the end (null: none), ms of the end]
	const cases = [
		[
			'load, then its own layer report',
			[
				[0, loaded(3)],
				[0, layersChanged()],
			],
			3,
			500,
		],
		[
			'and still 20 s later',
			[
				[0, loaded(3)],
				[0, layersChanged()],
			],
			3,
			20000,
		],
		[
			'own report split over several events',
			[
				[0, loaded(3)],
				[2, layersChanged()],
				[40, layersChanged()],
			],
			3,
			500,
		],
		[
			'own report just before the result',
			[
				[0, layersChanged()],
				[1, loaded(3)],
			],
			3,
			500,
		],
		['load with identical layers: no report', [[0, loaded(3)]], 3, 5000],
		[
			'the operator changes a layer later',
			[
				[0, loaded(3)],
				[0, layersChanged()],
				[3000, layersChanged()],
			],
			null,
			3500,
		],
		[
			'identical load, then the operator',
			[
				[0, loaded(3)],
				[2000, layersChanged()],
			],
			null,
			2500,
		],
		[
			'another load replaces it',
			[
				[0, loaded(3)],
				[0, layersChanged()],
				[4000, loaded(5)],
				[4000, layersChanged()],
			],
			5,
			4500,
		],
		[
			'a layer change, then a load',
			[
				[0, layersChanged()],
				[2000, loaded(7)],
				[2000, layersChanged()],
			],
			7,
			2500,
		],
		[
			"another processor's load",
			[
				[0, loaded(4, '10.0.0.9')],
				[0, layersChanged('10.0.0.9')],
			],
			null,
			500,
		],
		[
			"another processor's layers",
			[
				[0, loaded(3)],
				[3000, layersChanged('10.0.0.9')],
			],
			3,
			3500,
		],
		[
			'off line',
			[
				[0, loaded(3)],
				[3000, ['ProcessorOffLine', { address: SIM, reason: 'silent' }]],
			],
			null,
			3500,
		],
		[
			'another area',
			[
				[0, loaded(3)],
				[3000, ['RecordChanged', { address: SIM, area: 'outputs', count: 1, changes: [] }]],
			],
			3,
			3500,
		],
	]
	for (const [what, events, lit, endMs] of cases) {
		const state = onLineScene()
		for (const [ms, [type, data]] of events) s.applyEvent(state, type, data, 1e6 + ms)
		assert.ok(endMs >= events[events.length - 1][0])
		// Back on line, if it went: the preset is what is asked here, not the on-line rule.
		s.applyEvent(state, 'ProcessorOnLine', { address: SIM }, 1e6 + endMs)
		for (let slot = 1; slot <= 20; ++slot)
			assert.equal(s.isPresetLive(state, slot), slot === lit, `${what}: slot ${slot}`)
		assert.equal(s.variableValues(state).current_preset, lit ?? '', what)
	}
})

test("a preset load asks for the record again; another processor's does not", () => {
	const state = onLineScene()
	assert.equal(s.applyEvent(state, ...loaded(3), 0), 'state')
	assert.equal(s.applyEvent(state, ...loaded(3, '10.0.0.9'), 0), null)
	assert.equal(s.applyEvent(state, ...layersChanged(), 0), 'state')
	assert.equal(s.applyEvent(state, 'ReadBackEnded', { address: SIM, ms: 800 }, 0), 'all')
	assert.equal(s.applyEvent(state, 'RecordChanged', { address: SIM, area: 'system', count: 1, changes: [] }, 0), 'all')
})

test('the name follows the read-back; the preset a later list reports does not undo the operator', () => {
	const state = s.initialState()
	state.identified = true
	const list = (name, preset) => ({ processors: [{ address: SIM, name, onLine: true, current: true, preset }] })
	// Identified before the server's first read-back had ended: no name yet.
	s.applyProcessorList(state, list('', 3))
	assert.equal(s.variableValues(state).processor_name, SIM)
	assert.equal(s.isPresetLive(state, 3), true)
	s.applyEvent(state, ...layersChanged(), 5000)
	assert.equal(s.applyEvent(state, 'ReadBackEnded', { address: SIM, ms: 900 }, 6000), 'all')
	s.applyProcessorList(state, list('Jan 5 2026 10:00:00', 3))
	assert.equal(s.variableValues(state).processor_name, 'Jan 5 2026 10:00:00')
	assert.equal(s.isPresetLive(state, 3), false)
})

const record = (hpos) => ({
	address: SIM,
	record: { SystemWork: 0, Freeze: 0, MosaicLayer: { Layer: [{ OnOff: 1, HS: hpos, HAct: 1920 }, { OnOff: 0 }] } },
})

test('a live preset survives a server restart while the processor still shows its layers', () => {
	const cases = [
		// [what, the record the new server reads, what happens then, lit]
		['same layers', record(0), [], 3],
		['the layers changed meanwhile', record(100), [], null],
		['read back late: empty first, then the same layers', record(undefined), [['read-back', record(0)]], 3],
		[
			'lit again, then the operator changes the layers and back',
			record(0),
			[
				['layers', record(100)],
				['layers', record(0)],
			],
			null,
		],
		[
			'changed before the record came',
			null,
			[
				['layers', record(100)],
				['state', record(0)],
			],
			null,
		],
		['loaded again', record(100), [['load', 5]], 5],
		[
			'off line meanwhile',
			null,
			[
				['off', null],
				['state', record(0)],
			],
			null,
		],
	]
	for (const [what, firstRecord, then, lit] of cases) {
		let state = onLineScene()
		s.applyRecord(state, record(0))
		s.applyEvent(state, ...loaded(3), 0)
		s.applyEvent(state, ...layersChanged(), 0)
		s.applyRecord(state, record(0))
		assert.equal(s.isPresetLive(state, 3), true, what)

		// The server restarts: it lists the processor with no preset.
		state = s.stateAfterDisconnect(state)
		assert.equal(s.isPresetLive(state, 3), false, what)
		state.identified = true
		s.applyProcessorList(state, { processors: [{ address: SIM, name: '', onLine: true, current: true, preset: null }] })
		if (firstRecord) s.applyRecord(state, firstRecord)
		let now = 10000
		for (const [step, arg] of then) {
			now += 5000
			if (step === 'read-back') {
				s.applyEvent(state, 'ReadBackStarted', { address: SIM }, now)
				s.applyEvent(state, ...layersChanged(), now)
				s.applyEvent(state, 'ReadBackEnded', { address: SIM, ms: 700 }, now)
				s.applyRecord(state, arg)
			} else if (step === 'layers') {
				s.applyEvent(state, ...layersChanged(), now)
				s.applyRecord(state, arg)
			} else if (step === 'state') s.applyRecord(state, arg)
			else if (step === 'load') s.applyEvent(state, ...loaded(arg), now)
			else if (step === 'off') s.applyEvent(state, 'ProcessorOffLine', { address: SIM, reason: 'silent' }, now)
		}
		assert.equal(s.variableValues(state).current_preset, lit ?? '', what)
	}
})

test('a server that still knows the preset lights it after a reconnection', () => {
	const state = s.stateAfterDisconnect(onLineScene())
	state.identified = true
	s.applyProcessorList(state, { processors: [{ address: SIM, onLine: true, current: true, preset: 6 }] })
	assert.equal(s.isPresetLive(state, 6), true)
})

test('off line turns every state feedback off', () => {
	const state = onLineScene()
	s.applyRecord(state, {
		address: SIM,
		record: { SystemWork: 0, Freeze: 1, MosaicLayer: { Layer: [{ OnOff: 1 }, { OnOff: 0 }] } },
	})
	s.applyEvent(state, 'PresetLoaded', { address: SIM, slot: 1 }, 0)
	const lit = () => [
		s.isOnLine(state),
		s.isFrozen(state),
		s.isLayerOn(state, 1),
		s.isLayerOn(state, 2),
		s.isPresetLive(state, 1),
		s.isHealthy(state),
	]
	assert.deepEqual(lit(), [true, true, true, false, true, true])
	s.applyEvent(state, 'ProcessorOffLine', { address: SIM, reason: 'silent' }, 100)
	assert.deepEqual(lit(), [false, false, false, false, false, false])
	s.applyEvent(state, 'ProcessorOnLine', { address: SIM }, 200)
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
		s.applyEvent(state, 'HealthChanged', { address: SIM, ...health }, 0)
		assert.equal(s.isHealthy(state), healthy, JSON.stringify(health))
	}
})

test('processors are kept by address, whatever the address', () => {
	const state = s.initialState()
	state.identified = true
	const names = ['__proto__', 'constructor', 'hasOwnProperty', 'toString']
	s.applyProcessorList(state, {
		processors: names.map((address, i) => ({
			address,
			name: `P${i}`,
			onLine: true,
			current: i === 0,
			preset: i + 1,
			workingMode: 2,
		})),
	})
	for (const address of names)
		s.applyEvent(state, 'HealthChanged', { address, onLine: true, roundTripMs: 7, resends: 0, timeouts: 0 }, 0)
	s.applyEvent(state, 'PresetLoaded', { address: 'constructor', slot: 9 }, 0)
	s.applyEvent(state, 'RecordChanged', { address: '__proto__', area: 'layers', count: 1, changes: [] }, 5000)
	s.applyEvent(state, 'ProcessorOffLine', { address: 'toString', reason: 'silent' }, 0)
	assert.equal(Object.prototype.onLine, undefined)
	assert.equal(Object.prototype.preset, undefined)
	assert.equal(typeof Object.prototype.toString, 'function')
	assert.equal({}.roundTripMs, undefined)
	assert.deepEqual(
		names.map((a) => [state.processors.get(a).name, state.processors.get(a).preset, state.processors.get(a).onLine]),
		[
			['P0', null, true],
			['P1', 9, true],
			['P2', 3, true],
			['P3', null, false],
		],
	)
	assert.equal(s.isOnLine(state), true)
	assert.equal(s.variableValues(state).processor_name, 'P0')
	assert.equal(s.variableValues(state).working_mode, 'Switcher')
	// A working mode the module does not know names nothing, even one named like a prototype's key.
	state.workingMode = 'constructor'
	assert.equal(s.variableValues(state).working_mode, '')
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
	for (const [id, options, expected] of cases)
		assert.deepEqual(ACTIONS[id].request(options, state, DEFAULT_LIMITS), expected, id)
})

test('variables', () => {
	const state = onLineScene()
	assert.deepEqual(s.variableValues(state), {
		processor_name: 'ZQ770 V1.2',
		processor_address: SIM,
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
