// A connection to the LED-ZQ770 automation API (docs/api.md): answers the
// greeting (with the challenge when the server has a token), sends requests
// and resolves each with its response, and hands on events.

import { EventEmitter } from 'node:events'
import { createHash } from 'node:crypto'
import WebSocket from 'ws'

export const API_VERSION = 1
export const EVENTS_ALL = 0x1f | (0x7f << 8)
const REQUEST_TIMEOUT_MS = 5000

function sha256Base64(text) {
	return createHash('sha256').update(text, 'utf8').digest('base64')
}

// The answer to the server's challenge; the token itself never crosses the wire.
export function authenticationAnswer(token, salt, challenge) {
	return sha256Base64(sha256Base64(token + salt) + challenge)
}

export class ApiConnection extends EventEmitter {
	constructor() {
		super()
		this.socket = null
		this.identified = false
		this.nextId = 1
		this.pending = new Map()
	}

	// Emits 'identified', 'event' (type, data), 'closed' (code, reason) and 'error'.
	open(host, port, token, events = EVENTS_ALL) {
		this.close()
		const socket = new WebSocket(`ws://${host}:${port}`)
		this.socket = socket
		socket.on('message', (raw) => this.onMessage(socket, raw.toString(), token, events))
		socket.on('close', (code, reason) => {
			if (socket !== this.socket) return
			this.socket = null
			this.identified = false
			this.failPending('connection closed')
			this.emit('closed', code, reason.toString())
		})
		socket.on('error', (err) => {
			if (socket === this.socket) this.emit('error', err)
		})
	}

	close() {
		const socket = this.socket
		this.socket = null
		this.identified = false
		this.failPending('connection closed')
		if (socket) {
			socket.removeAllListeners()
			socket.on('error', () => {})
			socket.terminate()
		}
	}

	// Resolves with the response's "d" ({status, data, ...}); rejects when the
	// connection goes or no answer comes in time.
	request(type, data) {
		if (!this.socket || !this.identified) return Promise.reject(new Error('not connected'))
		const id = String(this.nextId++)
		const d = { type, id }
		if (data && Object.keys(data).length > 0) d.data = data
		return new Promise((resolve, reject) => {
			const timer = setTimeout(() => {
				this.pending.delete(id)
				reject(new Error(`no answer to ${type}`))
			}, REQUEST_TIMEOUT_MS)
			this.pending.set(id, { resolve, reject, timer })
			this.socket.send(JSON.stringify({ op: 6, d }))
		})
	}

	failPending(why) {
		for (const { reject, timer } of this.pending.values()) {
			clearTimeout(timer)
			reject(new Error(why))
		}
		this.pending.clear()
	}

	onMessage(socket, text, token, events) {
		let message
		try {
			message = JSON.parse(text)
		} catch {
			return
		}
		const d = message.d || {}
		switch (message.op) {
			case 0: {
				const identify = { api: API_VERSION, events }
				if (d.authentication)
					identify.authentication = authenticationAnswer(token || '', d.authentication.salt, d.authentication.challenge)
				socket.send(JSON.stringify({ op: 1, d: identify }))
				break
			}
			case 2:
				this.identified = true
				this.emit('identified')
				break
			case 5:
				this.emit('event', d.type, d.data || {})
				break
			case 7: {
				const waiting = this.pending.get(String(d.id))
				if (waiting) {
					clearTimeout(waiting.timer)
					this.pending.delete(String(d.id))
					waiting.resolve(d)
				}
				break
			}
			default:
				break
		}
	}
}
