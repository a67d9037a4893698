// The connection against a fake server and a fake clock: what the server may
// send, a server that stops answering or never greets, and how each close
// ends (retried or not, and what the status says).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { HANDSHAKE_TIMEOUT_MS, LOCAL_CLOSE } from '../../src/client.js'
import { Controller, RECONNECT_FIRST_MS } from '../../src/controller.js'
import { DEFAULT_LIMITS } from '../../src/limits.js'
import { isOnLine, isPresetLive } from '../../src/state.js'
import { FakeClock, ok, settle, socketFactory } from './fakes.js'

const SIM = '192.168.1.5'
const CONFIG = { host: '127.0.0.1', port: 4477, token: '' }

const processorList = ok({
	processors: [{ address: SIM, name: 'ZQ770', onLine: true, current: true, workingMode: 0, preset: null }],
})

function answers(extra = {}) {
	return (type) =>
		extra[type] ??
		{
			GetApiInfo: ok({ api: 1, server: 'fake', requests: [] }),
			GetProcessorList: processorList,
			GetState: ok({ address: SIM, record: { SystemWork: 0, MosaicLayer: { Layer: [{ OnOff: 1 }] } } }),
			LoadPreset: ok({ slot: 3 }),
		}[type]
}

// A Controller connected to a fake server, with what it said.
async function connected(extra) {
	const clock = new FakeClock()
	const factory = socketFactory({ answer: answers(extra) })
	const controller = new Controller({ clock, createSocket: factory.create })
	const statuses = []
	controller.on('status', (status, message) => statuses.push([status, message]))
	controller.start(CONFIG)
	factory.last().accept()
	await settle()
	return { clock, factory, controller, statuses, socket: factory.last() }
}

const event = (type, data) => ({ op: 5, d: { type, intent: 1, data } })

test('every server message is checked: nothing malformed throws or changes a button', async () => {
	const messages = [
		'null',
		'[]',
		'[{"op":5}]',
		'5',
		'"text"',
		'true',
		'not json',
		'',
		'{}',
		'{"op":5}',
		'{"op":5,"d":null}',
		'{"op":5,"d":[]}',
		'{"op":5,"d":7}',
		'{"op":"5","d":{}}',
		'{"op":null,"d":{}}',
		'{"op":7,"d":{"id":null}}',
		'{"op":7,"d":{"id":"1","status":null}}',
		'{"op":0,"d":{"authentication":null}}',
		JSON.stringify(event('Explode', { address: SIM })),
		JSON.stringify({ op: 5, d: { type: 'PresetLoaded', data: null } }),
		JSON.stringify({ op: 5, d: { type: 'PresetLoaded', data: [] } }),
		JSON.stringify({ op: 5, d: { type: 'PresetLoaded' } }),
		JSON.stringify({ op: 5, d: { type: null, data: { address: SIM } } }),
		JSON.stringify(event('PresetLoaded', { slot: 3 })),
		JSON.stringify(event('PresetLoaded', { address: null, slot: 3 })),
		JSON.stringify(event('PresetLoaded', { address: SIM })),
		JSON.stringify(event('PresetLoaded', { address: SIM, slot: '3' })),
		JSON.stringify(event('PresetLoaded', { address: SIM, slot: null })),
		JSON.stringify(event('PresetLoaded', { address: SIM, slot: 0 })),
		JSON.stringify(event('PresetLoaded', { address: SIM, slot: 2.5 })),
		JSON.stringify(event('ProcessorOffLine', { address: ['x'] })),
		JSON.stringify(event('HealthChanged', { address: SIM, roundTripMs: 3, resends: 0, timeouts: 0 })),
		JSON.stringify(event('HealthChanged', { address: SIM, onLine: 'false', roundTripMs: 3, resends: 0, timeouts: 0 })),
		JSON.stringify(event('RecordChanged', { address: SIM, count: 1 })),
		JSON.stringify(event('RecordChanged', { address: SIM, area: null })),
	]
	const { controller, socket, clock } = await connected()
	assert.equal(isOnLine(controller.state), true)
	const before = JSON.stringify([...controller.state.processors])
	for (const text of messages) {
		assert.doesNotThrow(() => socket.says(text), text)
		clock.advance(100)
		await settle()
		assert.equal(JSON.stringify([...controller.state.processors]), before, text)
	}
	assert.equal(isOnLine(controller.state), true)
	assert.equal(isPresetLive(controller.state, 3), false)
	// A well-formed one still counts.
	socket.says(event('PresetLoaded', { address: SIM, slot: 3 }))
	assert.equal(isPresetLive(controller.state, 3), true)
	controller.stop()
})

test('malformed answers: the request fails or reads nothing, the module goes on', async () => {
	const cases = [
		['status is not an object', 'Take', { status: 'fine' }],
		['ok is not a flag', 'Take', { status: { ok: 1, code: 100 } }],
		['data is an array', 'GetProcessorList', { status: { ok: true, code: 100 }, data: [] }],
		['processors is null', 'GetProcessorList', ok({ processors: null })],
		[
			'odd entries',
			'GetProcessorList',
			ok({ processors: [null, 5, [], { address: null }, { address: '' }, { address: {} }] }),
		],
		['record is null', 'GetState', ok({ address: SIM, record: null })],
		['layers are not a list', 'GetState', ok({ address: SIM, record: { MosaicLayer: { Layer: 'x' } } })],
	]
	for (const [what, type, reply] of cases) {
		const { controller } = await connected({ [type]: reply, Take: type === 'Take' ? reply : ok() })
		await settle()
		assert.equal(controller.state.identified, true, what)
		if (type === 'Take') await assert.rejects(controller.run('take'), /malformed answer to Take/, what)
		else await controller.run('take')
		assert.ok(
			[...controller.state.processors.keys()].every((a) => typeof a === 'string' && a !== ''),
			what,
		)
		assert.ok(Array.isArray(controller.state.layersOn), what)
		assert.equal((await controller.run('preset_load', { slot: 3 })).status.ok, true, what)
		controller.stop()
	}
})

test('keep-alive: a server that stops answering is lost within 10 s; one that answers is kept', async () => {
	const { clock, factory, controller, statuses, socket } = await connected()
	// Answering the pings: kept for a minute without any other message.
	clock.advance(60000)
	assert.ok(socket.pings >= 25, `${socket.pings} pings`)
	assert.equal(socket.terminated, false)
	assert.equal(isOnLine(controller.state), true)
	// Stopped (SIGSTOP): the socket stays open, nothing comes back.
	socket.answersPings = false
	const stoppedAt = clock.now()
	let lostAt = null
	while (lostAt === null && clock.now() - stoppedAt < 20000) {
		clock.advance(100)
		if (socket.terminated) lostAt = clock.now()
	}
	assert.ok(lostAt !== null && lostAt - stoppedAt <= 10000, `lost after ${lostAt - stoppedAt} ms`)
	assert.equal(isOnLine(controller.state), false)
	assert.equal(statuses.at(-1)[0], 'disconnected')
	assert.match(statuses.at(-1)[1], /stopped answering/)
	// And it tries again.
	clock.advance(RECONNECT_FIRST_MS)
	assert.equal(factory.sockets.length, 2)
	controller.stop()
})

test('handshake time-out: a port that never greets, or never identifies, is given up and tried again', async () => {
	for (const greets of [false, true]) {
		const clock = new FakeClock()
		const factory = socketFactory()
		const controller = new Controller({ clock, createSocket: factory.create })
		const statuses = []
		controller.on('status', (status, message) => statuses.push([status, message]))
		controller.start(CONFIG)
		for (let attempt = 1; attempt <= 3; ++attempt) {
			const socket = factory.last()
			socket.emit('open')
			if (greets) socket.says({ op: 0, d: { api: 1, server: 'fake' } }) // but no Identified
			clock.advance(HANDSHAKE_TIMEOUT_MS - 1)
			assert.equal(socket.terminated, false)
			clock.advance(1)
			assert.equal(socket.terminated, true, `attempt ${attempt}`)
			assert.equal(statuses.at(-1)[0], 'disconnected')
			assert.match(statuses.at(-1)[1], /no greeting/)
			clock.advance(RECONNECT_FIRST_MS * 2 ** (attempt - 1))
			assert.equal(factory.sockets.length, attempt + 1, `retry ${attempt}`)
		}
		controller.stop()
	}
})

test('close codes: which are tried again, and what the status says', async () => {
	const cases = [
		// [code, token set, retried, status, the status's words]
		[4001, 'tok', false, 'bad_token', /token/],
		[4001, '', false, 'bad_token', /needs a token/],
		[4002, '', false, 'bad_config', /API version 1/],
		[4003, '', true, 'disconnected', /identify/],
		[4004, '', true, 'disconnected', /reading/],
		[4005, '', false, 'error', /malformed.*fault in the module/],
		[4006, '', true, 'disconnected', /before Identify/],
		[4007, '', true, 'disconnected', /too many connections/],
		[1009, '', true, 'disconnected', /size limit/],
		[1006, '', true, 'disconnected', /lost/],
		[1001, '', true, 'disconnected', /going away/],
		[LOCAL_CLOSE.NoAnswer, '', true, 'disconnected', /stopped answering/],
	]
	for (const [code, token, retried, status, words] of cases) {
		const clock = new FakeClock()
		const factory = socketFactory({ answer: answers() })
		const controller = new Controller({ clock, createSocket: factory.create })
		const statuses = []
		controller.on('status', (st, message) => statuses.push([st, message]))
		controller.start({ ...CONFIG, token })
		factory.last().accept()
		await settle()
		factory.last().closes(code, code === 1001 ? 'going away' : '')
		assert.equal(statuses.at(-1)[0], status, `${code}`)
		assert.match(statuses.at(-1)[1], words, `${code}`)
		clock.advance(RECONNECT_FIRST_MS)
		assert.equal(factory.sockets.length, retried ? 2 : 1, `${code}`)
		// Not even much later: only new settings try again.
		if (!retried) clock.advance(600000)
		assert.equal(factory.sockets.length, retried ? 2 : 1, `${code}`)
		controller.stop()
	}
})

test('retries back off: 1 s, 2 s, 4 s … 30 s, and from 1 s again once identified', async () => {
	const clock = new FakeClock()
	const factory = socketFactory({ answer: answers() })
	const controller = new Controller({ clock, createSocket: factory.create })
	controller.start(CONFIG)
	const waits = []
	for (let i = 0; i < 7; ++i) {
		factory.last().closes(4007, 'too many connections')
		const closedAt = clock.now()
		const count = factory.sockets.length
		while (factory.sockets.length === count) clock.advance(100)
		waits.push(clock.now() - closedAt)
	}
	assert.deepEqual(waits, [1000, 2000, 4000, 8000, 16000, 30000, 30000])
	factory.last().accept()
	await settle()
	factory.last().closes(1006)
	clock.advance(1000)
	assert.equal(factory.sockets.length, 9)
	controller.stop()
})

test('the limits come from GetApiInfo when the server reports them', async () => {
	const limits = { presets: 32, layers: 8, ports: 10, channels: 4, groups: 6 }
	const cases = [
		['reported', ok({ api: 1, limits }), limits],
		['not reported', ok({ api: 1 }), DEFAULT_LIMITS],
		[
			'partly, and some nonsense',
			ok({ api: 1, limits: { presets: 32, layers: '8', ports: 0, groups: 1e9 } }),
			{ ...DEFAULT_LIMITS, presets: 32 },
		],
		['limits is null', ok({ api: 1, limits: null }), DEFAULT_LIMITS],
	]
	for (const [what, info, expected] of cases) {
		const { controller, socket } = await connected({ GetApiInfo: info })
		assert.deepEqual({ ...controller.limits }, { ...expected }, what)
		// The actions clamp to them.
		await controller.run('preset_load', { slot: 40 })
		assert.deepEqual(socket.sent.at(-1).d.data, { slot: expected.presets }, what)
		controller.stop()
	}
})
