// The module against zq770ctl serve and zq770-sim in a lab (tests/lab/companion.cmake
// runs it in the "pc" host): a preset-load action reaches the simulator, the
// preset feedback lights only after the simulator's report, and a silent
// simulator turns the on-line feedback off. Skipped outside a lab.
import { after, before, test } from 'node:test'
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { mkdtempSync, readFileSync, existsSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { Controller } from '../src/controller.js'
import { isOnLine, isPresetLive, isHealthy } from '../src/state.js'

const { NETLAB_TOOL, NETLAB, ZQ_SIM, ZQ_CTL } = process.env
const inLab = !!(NETLAB_TOOL && NETLAB && ZQ_SIM && ZQ_CTL)
const SIM = '192.168.1.5'
// The simulator answers 300 ms late, so that "before its report" is a moment a test can see.
const ACK_DELAY_MS = 300

const dir = mkdtempSync(join(tmpdir(), 'zq770-companion-'))
const record = join(dir, 'sim.record')
const children = []
let sim
let controller

function start(command, args) {
	const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] })
	children.push(child)
	return child
}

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
	return existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter((l) => l) : []
}

before(async () => {
	if (!inLab) return
	sim = start(NETLAB_TOOL, ['exec', NETLAB, 'sim1', '--', ZQ_SIM, '--ip', SIM, '--mac', '02:00:00:00:00:15',
		'--record', record, '--ack-delay-ms', String(ACK_DELAY_MS)])
	await new Promise((resolve) => setTimeout(resolve, 700))
	const serve = start(ZQ_CTL, ['serve', '--ip', SIM])
	await new Promise((resolve, reject) => {
		serve.stdout.on('data', (chunk) => (chunk.toString().includes('serving') ? resolve() : null))
		serve.on('exit', (code) => reject(new Error(`zq770ctl serve ended (${code})`)))
	})
	controller = new Controller()
	controller.start({ host: '127.0.0.1', port: 4477, token: '' })
	await waitFor(() => isOnLine(controller.state), 15000, 'the processor on line')
})

after(() => {
	controller?.stop()
	for (const child of children.reverse()) child.kill('SIGTERM')
})

test('a preset-load action reaches the simulator; the feedback lights only after its report', { skip: !inLab }, async () => {
	await controller.run('preset_save', { slot: 3 })
	await waitFor(() => recordLines().some((l) => l.startsWith('0603 01 00 02')), 5000, 'the save at the simulator')
	const before = recordLines().length
	const response = await controller.run('preset_load', { slot: 3 })
	assert.equal(response.status.code, 100)
	// Queued, but the simulator has not answered yet: the button stays dark.
	assert.equal(isPresetLive(controller.state, 3), false)
	const ms = await waitFor(() => isPresetLive(controller.state, 3), 5000, 'the preset feedback')
	assert.ok(ms >= ACK_DELAY_MS / 2, `lit after ${ms} ms`)
	// The frame the preset page sends for slot 3: group 1, load 1, slot index 2.
	const sent = recordLines().slice(before)
	assert.ok(sent.some((l) => l.startsWith('0603 01 01 02')), sent.join('\n'))
	assert.equal(isPresetLive(controller.state, 4), false)
	// Health reaches clients at most once a second.
	await waitFor(() => isHealthy(controller.state), 3000, 'a healthy connection')
})

test('a silent simulator turns the on-line feedback off', { skip: !inLab }, async () => {
	assert.equal(isOnLine(controller.state), true)
	process.kill(sim.pid, 'SIGUSR1') // the simulator's switch: silent from now on
	const ms = await waitFor(() => !isOnLine(controller.state), 15000, 'the on-line feedback to go off')
	assert.ok(ms >= 4000, `off after ${ms} ms`)
	assert.equal(isPresetLive(controller.state, 3), false)
})
