// The module as Companion runs it: src/main.js in a process of its own,
// spoken to over IPC by a stand-in for Companion, against a stand-in server on
// loopback. A connection saved with the token in its configuration comes up
// with the token in its secrets, authenticates with it, and sizes its
// buttons by the limits the server reports.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { fork } from 'node:child_process'
import { fileURLToPath } from 'node:url'
import { WebSocketServer } from 'ws'
import { authenticationAnswer } from '../../src/client.js'

const here = (path) => fileURLToPath(new URL(path, import.meta.url))

// The server: a token, a challenge, and limits in GetApiInfo.
function startServer(token, limits) {
	const server = new WebSocketServer({ host: '127.0.0.1', port: 0 })
	server.on('connection', (socket) => {
		const salt = 'salt'
		const challenge = 'challenge'
		socket.send(JSON.stringify({ op: 0, d: { api: 1, server: 'fake', authentication: { challenge, salt } } }))
		socket.on('message', (raw) => {
			const { op, d } = JSON.parse(raw.toString())
			if (op === 1) {
				if (d.authentication !== authenticationAnswer(token, salt, challenge))
					socket.close(4001, 'authentication failed')
				else socket.send(JSON.stringify({ op: 2, d: { api: 1 } }))
			} else if (op === 6) {
				const data = { GetApiInfo: { api: 1, server: 'fake', requests: [], limits } }[d.type] ?? {}
				socket.send(
					JSON.stringify({
						op: 7,
						d: { type: d.type, id: d.id, status: { ok: true, code: 100, comment: 'Success' }, data },
					}),
				)
			}
		})
	})
	return new Promise((resolve) => server.on('listening', () => resolve(server)))
}

const parse = (payload) => (payload === undefined || payload === 'undefined' ? undefined : JSON.parse(payload))

// Companion's side of the IPC: answers the module's calls, records its messages.
function startModule() {
	const child = fork(here('../../src/main.js'), [], {
		env: {
			...process.env,
			MODULE_MANIFEST: here('../../companion/manifest.json'),
			CONNECTION_ID: 'c1',
			VERIFICATION_TOKEN: 'v',
		},
		stdio: ['ignore', 'ignore', 'inherit', 'ipc'],
	})
	const received = []
	const waiting = new Map()
	let nextId = 1
	child.on('message', (msg) => {
		if (msg.direction === 'response') {
			waiting.get(msg.callbackId)?.(msg)
			return
		}
		received.push({ name: msg.name, payload: parse(msg.payload) })
		if (msg.callbackId)
			child.send({ direction: 'response', callbackId: msg.callbackId, success: true, payload: JSON.stringify({}) })
	})
	const call = (name, payload) =>
		new Promise((resolve) => {
			const id = nextId++
			waiting.set(id, (msg) => resolve({ success: msg.success, payload: parse(msg.payload) }))
			child.send({ direction: 'call', name, payload: JSON.stringify(payload), callbackId: id })
		})
	return { child, received, call }
}

async function waitFor(check, what, timeoutMs = 10000) {
	const started = Date.now()
	while (!check()) {
		if (Date.now() - started > timeoutMs) throw new Error(`timed out waiting for ${what}`)
		await new Promise((resolve) => setTimeout(resolve, 20))
	}
}

test('Companion starts a saved connection: token to secrets, authenticated, buttons by the limits', async () => {
	const server = await startServer('abc', { presets: 24, layers: 4, ports: 6, channels: 3, groups: 4 })
	const { port } = server.address()
	const module = startModule()
	try {
		await waitFor(() => module.received.some((m) => m.name === 'register'), 'the module to register')
		// A connection saved before the token was a secret, pasted with a line end.
		const init = await module.call('init', {
			label: 'zq770',
			isFirstInit: false,
			config: { host: '127.0.0.1', port, token: 'abc\n' },
			secrets: undefined,
			lastUpgradeIndex: -1,
		})
		assert.equal(init.success, true, JSON.stringify(init.payload))
		assert.deepEqual(init.payload.updatedConfig, { host: '127.0.0.1', port })
		assert.deepEqual(init.payload.updatedSecrets, { token: 'abc' })

		const statuses = () => module.received.filter((m) => m.name === 'set-status').map((m) => m.payload.status)
		await waitFor(() => statuses().includes('ok'), 'status ok')
		const presetButtons = () =>
			module.received
				.filter((m) => m.name === 'setPresetDefinitions')
				.map((m) => m.payload.presets.filter((p) => p.category === 'Presets').length)
		await waitFor(() => presetButtons().at(-1) === 24, 'buttons for 24 presets')
		assert.equal(presetButtons()[0], 20)

		const fields = await module.call('getConfigFields', {})
		assert.equal(fields.payload.fields.find((f) => f.id === 'token').type, 'secret-text')
		await module.call('destroy', {})
	} finally {
		module.child.kill()
		server.close()
	}
})
