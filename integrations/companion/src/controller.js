// The module without Companion: the connection, the state the buttons show,
// the processor's limits, and each action's request. main.js hands it to
// Companion; the tests drive it directly.

import { EventEmitter } from 'node:events'
import { ACTIONS } from './actions.js'
import { API_VERSION, ApiConnection, LOCAL_CLOSE, realClock } from './client.js'
import { DEFAULT_LIMITS, limitsFromApiInfo, sameLimits } from './limits.js'
import { applyEvent, applyProcessorList, applyRecord, initialState, stateAfterDisconnect } from './state.js'

// Retries wait 1 s, 2 s, 4 s … up to 30 s, and start again from 1 s once identified.
export const RECONNECT_FIRST_MS = 1000
export const RECONNECT_MAX_MS = 30000

const retry = (message) => ({ retry: true, status: 'disconnected', message })
const stop = (status, message) => ({ retry: false, status, message })

// What each way a connection ends means: whether to try again, and what the
// status says. A retry cannot mend a wrong token, another API version or a
// fault in this module, so those wait for the settings to change.
export const CLOSE_POLICY = new Map([
	[4001, stop('bad_token', "authentication failed: the token is not the server's")],
	[4002, stop('bad_config', `the server does not speak API version ${API_VERSION}: update the module or the server`)],
	[4003, retry('the server gave up waiting for this module to identify itself')],
	[4004, retry('the server closed the connection: the module fell behind reading')],
	[4005, stop('error', "the server found this module's Identify malformed: a fault in the module, please report it")],
	[4006, retry('the server closed the connection: a message came before Identify')],
	[4007, retry('the server has too many connections')],
	[1009, retry("a message over the server's size limit")],
	[LOCAL_CLOSE.NoGreeting, retry("no greeting from the server: is this the automation API's port?")],
	[LOCAL_CLOSE.NoAnswer, retry('the server stopped answering')],
	[LOCAL_CLOSE.BadGreeting, retry("the server's greeting is malformed")],
])

export function closePolicy(code, reason, config) {
	const policy = CLOSE_POLICY.get(code)
	if (code === 4001 && !config?.token) return stop('bad_token', 'the server needs a token')
	if (policy) return policy
	return retry(reason || (code === 1006 ? 'connection lost' : `closed (${code})`))
}

export class Controller extends EventEmitter {
	// Emits 'changed' whenever what the buttons show may have changed,
	// 'status' (connecting | ok | disconnected | bad_token | bad_config |
	// error, message), 'limits' (limits) when the server's differ, and 'log'
	// (level, message).
	constructor({ clock = realClock, createSocket } = {}) {
		super()
		this.clock = clock
		this.state = initialState()
		this.limits = DEFAULT_LIMITS
		this.connection = new ApiConnection({ clock, createSocket })
		this.config = null
		this.reconnectTimer = null
		this.reconnectMs = RECONNECT_FIRST_MS
		this.connection.on('identified', () => this.onIdentified())
		this.connection.on('event', (type, data) => this.onEvent(type, data))
		this.connection.on('closed', (code, reason) => this.onClosed(code, reason))
		this.connection.on('warning', (message) => this.emit('log', 'debug', message))
	}

	// config: { host, port, token }
	start(config) {
		this.stop()
		this.config = config
		this.reconnectMs = RECONNECT_FIRST_MS
		this.connect()
	}

	stop() {
		this.config = null
		this.clock.clearTimeout(this.reconnectTimer)
		this.reconnectTimer = null
		this.connection.close()
		this.state = initialState()
		this.emit('changed')
	}

	connect() {
		const { host, port, token } = this.config
		this.emit('status', 'connecting', `${host}:${port}`)
		this.connection.open(host, port, token)
	}

	async run(actionId, options = {}) {
		const action = Object.hasOwn(ACTIONS, actionId) ? ACTIONS[actionId] : undefined
		if (!action) throw new Error(`no action ${actionId}`)
		const [type, data] = action.request(options ?? {}, this.state, this.limits)
		const response = await this.connection.request(type, data)
		if (!response.status.ok) throw new Error(`${type}: ${response.status.comment}`)
		return response
	}

	async refresh(what) {
		try {
			if (what === 'all') applyProcessorList(this.state, (await this.connection.request('GetProcessorList')).data)
			const state = await this.connection.request('GetState')
			if (state.status.ok) applyRecord(this.state, state.data)
		} catch {
			// The connection went; it is opened again.
		}
		this.emit('changed')
	}

	async readLimits() {
		try {
			const info = await this.connection.request('GetApiInfo')
			if (!info.status.ok) return
			const limits = limitsFromApiInfo(info.data)
			if (sameLimits(limits, this.limits)) return
			this.limits = limits
			this.emit('limits', limits)
		} catch {
			// The connection went; the next one asks again.
		}
	}

	onIdentified() {
		this.reconnectMs = RECONNECT_FIRST_MS
		this.state.identified = true
		this.emit('status', 'ok')
		this.readLimits()
		this.refresh('all')
	}

	onEvent(type, data) {
		const next = applyEvent(this.state, type, data, this.clock.now())
		this.emit('changed')
		if (next) this.refresh(next)
	}

	onClosed(code, reason) {
		this.state = stateAfterDisconnect(this.state)
		this.emit('changed')
		if (!this.config) return
		const policy = closePolicy(code, reason, this.config)
		if (!policy.retry) {
			this.emit('status', policy.status, policy.message)
			return
		}
		const waitMs = this.reconnectMs
		this.reconnectMs = Math.min(RECONNECT_MAX_MS, this.reconnectMs * 2)
		this.emit('status', 'disconnected', `${policy.message}; trying again in ${Math.round(waitMs / 1000)} s`)
		const config = this.config
		this.clock.clearTimeout(this.reconnectTimer)
		this.reconnectTimer = this.clock.setTimeout(() => {
			this.reconnectTimer = null
			if (this.config === config) this.connect()
		}, waitMs)
	}
}
