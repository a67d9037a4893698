// What Companion gets: the settings (the token a secret), the upgrade of a
// saved connection, and definitions sized by the processor's limits.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { createRequire } from 'node:module'
import { ACTIONS, actionDefinitions } from '../../src/actions.js'
import { CONFIG_FIELDS, connectionSettings } from '../../src/config.js'
import { feedbackDefinitions } from '../../src/feedbacks.js'
import { DEFAULT_LIMITS } from '../../src/limits.js'
import { presetDefinitions } from '../../src/presets.js'
import { UPGRADE_SCRIPTS } from '../../src/upgrades.js'

// Companion's own runner of upgrade scripts, as the pinned base ships it.
const { runThroughUpgradeScripts } = createRequire(import.meta.url)('@companion-module/base/dist/internal/upgrade.js')

test('the token is a secret field, trimmed as the server trims its file', () => {
	const token = CONFIG_FIELDS.find((f) => f.id === 'token')
	assert.equal(token.type, 'secret-text')
	const cases = [
		[{ host: ' 10.0.0.2 ', port: 4478 }, { token: ' s3cret\n' }, { host: '10.0.0.2', port: 4478, token: 's3cret' }],
		[{ host: '', port: '4477' }, undefined, { host: '127.0.0.1', port: 4477, token: '' }],
		[{ host: 'h', port: 70000 }, { token: null }, { host: 'h', port: 4477, token: '' }],
		[undefined, undefined, { host: '127.0.0.1', port: 4477, token: '' }],
	]
	for (const [config, secrets, expected] of cases) assert.deepEqual(connectionSettings(config, secrets), expected)
})

test('upgrade: a saved token moves from the configuration to the secrets', () => {
	const cases = [
		// [saved config, saved secrets, config after, secrets after (undefined: unchanged)]
		[{ host: 'h', port: 4477, token: ' abc\n' }, undefined, { host: 'h', port: 4477 }, { token: 'abc' }],
		[{ host: 'h', port: 4477, token: 'abc' }, {}, { host: 'h', port: 4477 }, { token: 'abc' }],
		[{ host: 'h', port: 4477, token: '' }, {}, { host: 'h', port: 4477 }, undefined],
		[{ host: 'h', port: 4477, token: 'old' }, { token: 'new' }, { host: 'h', port: 4477 }, undefined],
		[{ host: 'h', port: 4477 }, {}, undefined, undefined],
	]
	for (const [config, secrets, configAfter, secretsAfter] of cases) {
		const result = runThroughUpgradeScripts([], [], -1, UPGRADE_SCRIPTS, structuredClone(config), secrets, false)
		assert.deepEqual(result.updatedConfig, configAfter, JSON.stringify(config))
		assert.deepEqual(result.updatedSecrets, secretsAfter, JSON.stringify(config))
	}
	// A connection made after the move runs no script.
	const fresh = runThroughUpgradeScripts([], [], UPGRADE_SCRIPTS.length - 1, UPGRADE_SCRIPTS, { host: 'h' }, {}, false)
	assert.equal(fresh.updatedConfig, undefined)
})

test('actions, feedbacks and preset buttons are sized by the limits', () => {
	const limits = { presets: 32, layers: 8, ports: 10, channels: 4, groups: 6 }
	for (const l of [DEFAULT_LIMITS, limits]) {
		const buttons = Object.values(presetDefinitions(l)).filter((p) => p.category === 'Presets')
		assert.equal(buttons.length, l.presets)
		const actions = actionDefinitions(
			l,
			async () => {},
			() => {},
		)
		const max = (id, option) => actions[id].options.find((o) => o.id === option).max
		assert.deepEqual(
			[
				max('preset_load', 'slot'),
				max('layer_enable', 'layer'),
				max('layer_input', 'port'),
				max('layer_input', 'channel'),
				max('group_take', 'group'),
			],
			[l.presets, l.layers, l.ports, l.channels, l.groups],
		)
		const feedbacks = feedbackDefinitions(l, () => null)
		assert.equal(feedbacks.preset_live.options[0].max, l.presets)
		assert.equal(feedbacks.layer_on.options[0].max, l.layers)
	}
	// Every option an action reads is one it offers.
	for (const [id, action] of Object.entries(ACTIONS)) {
		const offered = new Set(action.options(DEFAULT_LIMITS).map((o) => o.id))
		const read = new Set()
		const spy = new Proxy({}, { get: (_, key) => (read.add(key), undefined) })
		action.request(spy, { layersOn: [], frozen: false }, DEFAULT_LIMITS)
		for (const key of read) assert.ok(offered.has(key), `${id} reads ${String(key)}`)
	}
})

test('an action that fails is logged, not thrown at Companion', async () => {
	const logged = []
	const actions = actionDefinitions(
		DEFAULT_LIMITS,
		async () => {
			throw new Error('LoadPreset: preset 4 is empty')
		},
		(level, message) => logged.push([level, message]),
	)
	await actions.preset_load.callback({ options: { slot: 4 } })
	assert.deepEqual(logged, [['warn', 'LoadPreset: preset 4 is empty']])
})
