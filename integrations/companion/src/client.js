// A connection to the LED-ZQ770 automation API (docs/api.md): answers the
// greeting (with the challenge when the server has a token), sends requests
// and resolves each with its response, and hands on events. It gives up on a
// server that does not greet and identify it in time, and on one that stops
// answering the keep-alive, so that a stopped server or a port that is not
// the API shows as lost instead of as connected.

import { EventEmitter } from 'node:events'
import { createHash } from 'node:crypto'
import { performance } from 'node:perf_hooks'
import WebSocket from 'ws'
import { OP, parseServerMessage, readEvent, readHello, readResponse } from './messages.js'

export const API_VERSION = 1
export const EVENTS_ALL = 0x1f | (0x7f << 8)
export const REQUEST_TIMEOUT_MS = 5000
// From opening the socket to Identified: a server greets at once, so a port
// that says nothing for this long is not the API (or is stuck).
export const HANDSHAKE_TIMEOUT_MS = 5000
// A WebSocket ping this often; the server answers it without any work of its
// own. Nothing heard for LOST_AFTER_MS means the server is gone: worst case
// LOST_AFTER_MS + KEEPALIVE_INTERVAL_MS after its last word, within 10 s.
export const KEEPALIVE_INTERVAL_MS = 2000
export const LOST_AFTER_MS = 6000

// Why the module itself ended a connection; the server's close codes are 1000 and up.
export const LOCAL_CLOSE = Object.freeze({ NoGreeting: -1, NoAnswer: -2, BadGreeting: -3 })

export const realClock = {
	now: () => performance.now(),
	setTimeout: (fn, ms) => setTimeout(fn, ms),
	clearTimeout: (t) => clearTimeout(t),
	setInterval: (fn, ms) => setInterval(fn, ms),
	clearInterval: (t) => clearInterval(t),
}

function sha256Base64(text) {
	return createHash('sha256').update(text, 'utf8').digest('base64')
}

// The answer to the server's challenge; the token itself never crosses the wire.
export function authenticationAnswer(token, salt, challenge) {
	return sha256Base64(sha256Base64(token + salt) + challenge)
}

export class ApiConnection extends EventEmitter {
	// clock and createSocket are for the tests: a fake clock, a fake socket.
	constructor({ clock = realClock, createSocket = (url) => new WebSocket(url) } = {}) {
		super()
		this.clock = clock
		this.createSocket = createSocket
		this.socket = null
		this.identified = false
		this.nextId = 1
		this.pending = new Map()
		this.handshakeTimer = null
		this.keepAliveTimer = null
		this.lastHeard = 0
	}

	// Emits 'identified', 'event' (type, data), 'closed' (code, reason) and
	// 'warning' (message). 'closed' comes once per open(), never after close().
	open(host, port, token, events = EVENTS_ALL) {
		this.close()
		const socket = this.createSocket(`ws://${host}:${port}`)
		this.socket = socket
		this.lastHeard = this.clock.now()
		this.handshakeTimer = this.clock.setTimeout(
			() => this.drop(LOCAL_CLOSE.NoGreeting, `not identified within ${HANDSHAKE_TIMEOUT_MS / 1000} s`),
			HANDSHAKE_TIMEOUT_MS,
		)
		socket.on('open', () => {
			if (socket === this.socket) this.startKeepAlive()
		})
		socket.on('message', (raw) => {
			if (socket !== this.socket) return
			this.lastHeard = this.clock.now()
			this.onMessage(raw.toString(), token, events)
		})
		socket.on('pong', () => {
			if (socket === this.socket) this.lastHeard = this.clock.now()
		})
		socket.on('close', (code, reason) => {
			if (socket !== this.socket) return
			this.finish()
			this.emit('closed', code, String(reason ?? ''))
		})
		socket.on('error', (err) => {
			if (socket === this.socket) this.emit('warning', err.message)
		})
	}

	close() {
		const socket = this.socket
		this.finish()
		if (socket) {
			socket.removeAllListeners()
			socket.on('error', () => {})
			socket.terminate()
		}
	}

	// The module's own end of a connection: reported as a close with `code`.
	drop(code, reason) {
		if (!this.socket) return
		this.close()
		this.emit('closed', code, reason)
	}

	finish() {
		this.socket = null
		this.identified = false
		this.clock.clearTimeout(this.handshakeTimer)
		this.clock.clearInterval(this.keepAliveTimer)
		this.handshakeTimer = null
		this.keepAliveTimer = null
		this.failPending('connection closed')
	}

	startKeepAlive() {
		this.clock.clearInterval(this.keepAliveTimer)
		this.keepAliveTimer = this.clock.setInterval(() => {
			const silentMs = this.clock.now() - this.lastHeard
			if (silentMs > LOST_AFTER_MS) {
				this.drop(LOCAL_CLOSE.NoAnswer, `no answer from the server for ${Math.round(silentMs / 1000)} s`)
				return
			}
			try {
				this.socket.ping()
			} catch {
				// Not open any more: its close event follows.
			}
		}, KEEPALIVE_INTERVAL_MS)
	}

	// Resolves with the response ({id, status, data}); rejects when the
	// connection goes or no answer comes in time.
	request(type, data) {
		if (!this.socket || !this.identified) return Promise.reject(new Error('not connected'))
		const id = String(this.nextId++)
		const d = { type, id }
		if (data && Object.keys(data).length > 0) d.data = data
		return new Promise((resolve, reject) => {
			const timer = this.clock.setTimeout(() => {
				this.pending.delete(id)
				reject(new Error(`no answer to ${type}`))
			}, REQUEST_TIMEOUT_MS)
			this.pending.set(id, { resolve, reject, timer })
			this.send({ op: OP.Request, d })
		})
	}

	send(message) {
		try {
			this.socket.send(JSON.stringify(message))
		} catch (err) {
			this.emit('warning', `not sent: ${err.message}`)
		}
	}

	failPending(why) {
		for (const { reject, timer } of this.pending.values()) {
			this.clock.clearTimeout(timer)
			reject(new Error(why))
		}
		this.pending.clear()
	}

	onMessage(text, token, events) {
		const message = parseServerMessage(text)
		if (!message) {
			this.emit('warning', `ignored a malformed message: ${text.slice(0, 80)}`)
			return
		}
		const { op, d } = message
		switch (op) {
			case OP.Hello: {
				// One greeting per connection: a later one is not the handshake.
				if (this.identified) return
				const hello = readHello(d)
				if (!hello) {
					this.drop(LOCAL_CLOSE.BadGreeting, 'the server greeted with a malformed challenge')
					return
				}
				const identify = { api: API_VERSION, events }
				if (hello.authentication) {
					const { salt, challenge } = hello.authentication
					identify.authentication = authenticationAnswer(token || '', salt, challenge)
				}
				this.send({ op: OP.Identify, d: identify })
				break
			}
			case OP.Identified:
				if (this.identified) return
				this.identified = true
				this.clock.clearTimeout(this.handshakeTimer)
				this.handshakeTimer = null
				this.deliver('identified')
				break
			case OP.Event: {
				const event = readEvent(d)
				if (event) this.deliver('event', event.type, event.data)
				break
			}
			case OP.RequestResponse: {
				const waiting = typeof d.id === 'string' ? this.pending.get(d.id) : undefined
				if (!waiting) return
				this.clock.clearTimeout(waiting.timer)
				this.pending.delete(d.id)
				const response = readResponse(d)
				if (response) waiting.resolve(response)
				else waiting.reject(new Error(`malformed answer to ${String(d.type)}`))
				break
			}
			default:
				break
		}
	}

	// A listener's fault is logged, not thrown into the socket's handler,
	// where it would end the module's process.
	deliver(name, ...args) {
		try {
			this.emit(name, ...args)
		} catch (err) {
			this.emit('warning', `${name}: ${err.stack || err.message}`)
		}
	}
}
