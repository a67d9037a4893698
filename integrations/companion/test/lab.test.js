// The module against zq770ctl serve and zq770-sim in a lab (tests/lab/companion.cmake
// runs it in the "pc" host): a preset load whose layers differ from the
// current ones lights the preset feedback after the simulator's report and
// keeps it lit until the layers are changed; the preset stays lit across a
// server restart; a stopped server and a silent simulator turn the on-line
// feedback off. Skipped outside a lab.
import { after, before, test } from 'node:test'
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { mkdtempSync, readFileSync, existsSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { Controller } from '../src/controller.js'
import { isOnLine, isPresetLive, isHealthy, variableValues } from '../src/state.js'

const { NETLAB_TOOL, NETLAB, ZQ_SIM, ZQ_CTL } = process.env
const inLab = !!(NETLAB_TOOL && NETLAB && ZQ_SIM && ZQ_CTL)
const SIM = '192.168.1.5'
// The simulator answers 300 ms late, so that "before its report" is a moment a test can see.
const ACK_DELAY_MS = 300

const dir = inLab ? mkdtempSync(join(tmpdir(), 'zq770-companion-')) : ''
const record = join(dir, 'sim.record')
const children = []
let sim
let serve
let controller
const statuses = []

function start(command, args) {
	const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] })
	children.push(child)
	return child
}

function startServe() {
	const child = start(ZQ_CTL, ['serve', '--ip', SIM])
	return new Promise((resolve, reject) => {
		child.stdout.on('data', (chunk) => (chunk.toString().includes('serving') ? resolve(child) : null))
		child.on('exit', (code) => reject(new Error(`zq770ctl serve ended (${code})`)))
	})
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

function waitFor(check, timeoutMs, what) {
	return new Promise((resolve, reject) => {
		const started = Date.now()
		const timer = setInterval(() => {
			if (check()) {
				clearInterval(timer)
				resolve(Date.now() - started)
			} else if (Date.now() - started > timeoutMs) {
				clearInterval(timer)
				reject(new Error(`timed out waiting for ${what}`))
			}
		}, 20)
	})
}

function recordLines() {
	return existsSync(record)
		? readFileSync(record, 'utf8')
				.split('\n')
				.filter((l) => l)
		: []
}

// Layer 1 as the operator moves it: another place and size than the preset's.
const moveLayer = (x) =>
	controller.connection.request('SetLayerGeometry', { layer: 1, x, y: 0, width: 960, height: 540 })

before(async () => {
	if (!inLab) return
	sim = start(NETLAB_TOOL, [
		'exec',
		NETLAB,
		'sim1',
		'--',
		ZQ_SIM,
		'--ip',
		SIM,
		'--mac',
		'02:00:00:00:00:15',
		'--record',
		record,
		'--ack-delay-ms',
		String(ACK_DELAY_MS),
	])
	await sleep(700)
	serve = await startServe()
	controller = new Controller()
	controller.on('status', (status, message) => statuses.push({ status, message, at: Date.now() }))
	controller.start({ host: '127.0.0.1', port: 4477, token: '' })
	await waitFor(() => isOnLine(controller.state), 15000, 'the processor on line')
})

after(() => {
	controller?.stop()
	for (const child of children.reverse()) {
		child.kill('SIGCONT')
		child.kill('SIGTERM')
	}
})

test(
	'a preset load whose layers differ lights the feedback after the report and keeps it lit',
	{ skip: !inLab },
	async () => {
		await controller.run('preset_save', { slot: 3 })
		await waitFor(() => recordLines().some((l) => l.startsWith('0603 01 00 02')), 5000, 'the save at the simulator')
		// The operator moves a layer: the preset's layers are no longer the current ones.
		await moveLayer(100)
		await waitFor(() => controller.state.layers?.includes('"HS":100'), 5000, 'the moved layer reported')
		const before = recordLines().length
		const response = await controller.run('preset_load', { slot: 3 })
		assert.equal(response.status.code, 100)
		// Queued, but the simulator has not answered yet: the button stays dark.
		assert.equal(isPresetLive(controller.state, 3), false)
		const ms = await waitFor(() => isPresetLive(controller.state, 3), 5000, 'the preset feedback')
		assert.ok(ms >= ACK_DELAY_MS / 2, `lit after ${ms} ms`)
		// The load's own layer report has come and gone: still lit.
		await waitFor(() => !controller.state.layers?.includes('"HS":100'), 5000, "the preset's layers reported")
		for (const wait of [500, 1500]) {
			await sleep(wait)
			assert.equal(isPresetLive(controller.state, 3), true, `${wait} ms later`)
		}
		// The frame the preset page sends for slot 3: group 1, load 1, slot index 2.
		const sent = recordLines().slice(before)
		assert.ok(
			sent.some((l) => l.startsWith('0603 01 01 02')),
			sent.join('\n'),
		)
		assert.equal(isPresetLive(controller.state, 4), false)
		// Health reaches clients at most once a second.
		await waitFor(() => isHealthy(controller.state), 3000, 'a healthy connection')
		// The name is the processor's, from the read-back.
		assert.notEqual(variableValues(controller.state).processor_name, SIM)
		assert.notEqual(variableValues(controller.state).processor_name, '')
	},
)

test("the operator's layer change puts the preset out; another load replaces it", { skip: !inLab }, async () => {
	assert.equal(isPresetLive(controller.state, 3), true)
	await moveLayer(200)
	await waitFor(() => !isPresetLive(controller.state, 3), 5000, 'the preset feedback to go out')
	await controller.run('preset_save', { slot: 4 })
	await controller.run('preset_load', { slot: 3 })
	await waitFor(() => isPresetLive(controller.state, 3), 5000, 'preset 3 lit again')
	await controller.run('preset_load', { slot: 4 })
	await waitFor(() => isPresetLive(controller.state, 4), 5000, 'preset 4 lit')
	assert.equal(isPresetLive(controller.state, 3), false)
	await sleep(1500)
	assert.equal(isPresetLive(controller.state, 4), true)
})

test('the preset stays lit across a server restart', { skip: !inLab }, async () => {
	assert.equal(isPresetLive(controller.state, 4), true)
	const exited = new Promise((resolve) => serve.once('exit', resolve))
	serve.kill('SIGTERM')
	await exited
	await waitFor(() => !isOnLine(controller.state), 2000, 'the connection to go')
	serve = await startServe()
	await waitFor(() => isOnLine(controller.state), 15000, 'the connection again')
	await waitFor(() => isPresetLive(controller.state, 4), 3000, 'preset 4 lit again')
	assert.equal(statuses.at(-1).status, 'ok')
})

test('a stopped server is lost within 10 s, and found again when it goes on', { skip: !inLab }, async () => {
	assert.equal(isOnLine(controller.state), true)
	serve.kill('SIGSTOP')
	const stoppedAt = Date.now()
	try {
		const ms = await waitFor(() => !isOnLine(controller.state), 12000, 'the on-line feedback to go off')
		assert.ok(ms <= 10000, `off after ${ms} ms`)
		assert.equal(statuses.at(-1).status, 'disconnected')
		assert.match(statuses.at(-1).message, /stopped answering/)
		console.log(`# stopped server lost after ${Date.now() - stoppedAt} ms`)
	} finally {
		serve.kill('SIGCONT')
	}
	await waitFor(() => isOnLine(controller.state), 40000, 'the connection again')
	assert.equal(statuses.at(-1).status, 'ok')
})

test('a silent simulator turns the on-line feedback off', { skip: !inLab }, async () => {
	assert.equal(isOnLine(controller.state), true)
	process.kill(sim.pid, 'SIGUSR1') // the simulator's switch: silent from now on
	const ms = await waitFor(() => !isOnLine(controller.state), 15000, 'the on-line feedback to go off')
	assert.ok(ms >= 4000, `off after ${ms} ms`)
	assert.equal(isPresetLive(controller.state, 4), false)
	// The server itself still answers: the connection stays.
	assert.equal(statuses.at(-1).status, 'ok')
})
