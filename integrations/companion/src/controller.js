// The module without Companion: the connection, the state the buttons show,
// and what each action asks of the API. main.js hands it to Companion; the
// tests drive it directly.

import { EventEmitter } from 'node:events'
import { ApiConnection } from './client.js'
import { applyEvent, applyProcessorList, applyRecord, initialState } from './state.js'

const RECONNECT_MS = 2000

const clampSlot = (v) => Math.min(20, Math.max(1, Number(v) || 1))
const clampLayer = (v) => Math.min(4, Math.max(1, Number(v) || 1))
const clampGroup = (v) => Math.min(4, Math.max(1, Number(v) || 1))

// Each action: the request it makes from its options and the state.
export const ACTIONS = {
	take: { name: 'Take', request: () => ['Take'] },
	cut_take: { name: 'Cut take', request: () => ['CutTake'] },
	fade: {
		name: 'Fade layer in/out',
		request: (o) => ['FadeLayer', { layer: clampLayer(o.layer), in: o.direction !== 'out' }],
	},
	freeze: {
		name: 'Freeze',
		request: (o, s) => ['SetFreeze', { frozen: o.mode === 'toggle' || !o.mode ? !s.frozen : o.mode === 'on' }],
	},
	preset_load: { name: 'Load preset', request: (o) => ['LoadPreset', { slot: clampSlot(o.slot) }] },
	preset_save: { name: 'Save preset', request: (o) => ['SavePreset', { slot: clampSlot(o.slot) }] },
	group_take: { name: 'Take on a destination group', request: (o) => ['GroupTake', { group: clampGroup(o.group) }] },
	group_preset_load: {
		name: 'Load preset on a destination group',
		request: (o) => ['GroupLoadPreset', { group: clampGroup(o.group), slot: clampSlot(o.slot) }],
	},
	layer_enable: {
		name: 'Layer on/off',
		request: (o, s) => {
			const layer = clampLayer(o.layer)
			const enabled = o.mode === 'toggle' || !o.mode ? !s.layersOn[layer - 1] : o.mode === 'on'
			return ['SetLayerEnabled', { layer, enabled }]
		},
	},
	layer_input: {
		name: 'Layer input',
		request: (o) => [
			'SetLayerInput',
			{
				layer: clampLayer(o.layer),
				port: Math.min(6, Math.max(1, Number(o.port) || 1)),
				channel: Math.min(3, Math.max(1, Number(o.channel) || 1)),
			},
		],
	},
	test_pattern_off: { name: 'Test pattern off', request: () => ['TestPatternOff'] },
	choose_processor: {
		name: 'Choose processor',
		request: (o) => ['SetCurrentProcessor', { address: String(o.address || '').trim() }],
	},
}

export class Controller extends EventEmitter {
	// Emits 'changed' whenever what the buttons show may have changed, and
	// 'status' (connecting | ok | disconnected | bad_token, message).
	constructor() {
		super()
		this.state = initialState()
		this.connection = new ApiConnection()
		this.config = null
		this.reconnectTimer = null
		this.connection.on('identified', () => this.onIdentified())
		this.connection.on('event', (type, data) => this.onEvent(type, data))
		this.connection.on('closed', (code, reason) => this.onClosed(code, reason))
		this.connection.on('error', () => {})
	}

	start(config) {
		this.stop()
		this.config = config
		this.emit('status', 'connecting', `${config.host}:${config.port}`)
		this.connection.open(config.host, config.port, config.token)
	}

	stop() {
		this.config = null
		clearTimeout(this.reconnectTimer)
		this.connection.close()
		this.state = initialState()
		this.emit('changed')
	}

	async run(actionId, options = {}) {
		const action = ACTIONS[actionId]
		if (!action) throw new Error(`no action ${actionId}`)
		const [type, data] = action.request(options, this.state)
		const response = await this.connection.request(type, data)
		if (!response.status?.ok) throw new Error(`${type}: ${response.status?.comment}`)
		return response
	}

	async refresh(what) {
		try {
			if (what !== 'state') applyProcessorList(this.state, (await this.connection.request('GetProcessorList')).data || {})
			const state = await this.connection.request('GetState')
			if (state.status?.ok) applyRecord(this.state, state.data)
		} catch {
			// The connection went; it is opened again.
		}
		this.emit('changed')
	}

	onIdentified() {
		this.state.identified = true
		this.emit('status', 'ok')
		this.refresh('all')
	}

	onEvent(type, data) {
		const next = applyEvent(this.state, type, data)
		this.emit('changed')
		if (next) this.refresh(next)
	}

	onClosed(code, reason) {
		this.state = initialState()
		this.emit('changed')
		if (!this.config) return
		if (code === 4001) {
			// A wrong token stays wrong: no new attempt until the settings change.
			this.emit('status', 'bad_token', reason)
			return
		}
		this.emit('status', 'disconnected', reason || `closed (${code})`)
		const config = this.config
		this.reconnectTimer = setTimeout(() => {
			if (this.config === config) this.connection.open(config.host, config.port, config.token)
		}, RECONNECT_MS)
	}
}
