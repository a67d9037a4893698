// A clock the tests move by hand, and a socket that plays the server.
import { EventEmitter } from 'node:events'

export class FakeClock {
	constructor() {
		this.time = 0
		this.timers = new Map()
		this.nextId = 1
	}

	now() {
		return this.time
	}

	setTimeout(fn, ms) {
		const id = this.nextId++
		this.timers.set(id, { at: this.time + ms, fn, every: 0 })
		return id
	}

	setInterval(fn, ms) {
		const id = this.nextId++
		this.timers.set(id, { at: this.time + ms, fn, every: ms })
		return id
	}

	clearTimeout(id) {
		this.timers.delete(id)
	}

	clearInterval(id) {
		this.timers.delete(id)
	}

	// Runs every timer due up to now + ms, in time order.
	advance(ms) {
		const end = this.time + ms
		for (;;) {
			let next = null
			for (const [id, t] of this.timers) if (t.at <= end && (!next || t.at < next[1].at)) next = [id, t]
			if (!next) break
			const [id, t] = next
			this.time = t.at
			if (t.every) t.at += t.every
			else this.timers.delete(id)
			t.fn()
		}
		this.time = end
	}
}

// The server end of one connection. `answer(type, data)` gives a request's
// response d (status and data); unset, requests go unanswered.
export class FakeSocket extends EventEmitter {
	constructor(url, { answer } = {}) {
		super()
		this.url = url
		this.sent = []
		this.pings = 0
		this.terminated = false
		this.answersPings = true
		this.answer = answer
	}

	send(text) {
		const message = JSON.parse(text)
		this.sent.push(message)
		if (message.op === 1 && this.identifies) this.says({ op: 2, d: { api: 1 } })
		if (message.op === 6 && this.answer) {
			const { type, id, data } = message.d
			const reply = this.answer(type, data)
			if (reply) queueMicrotask(() => this.says({ op: 7, d: { type, id, ...reply } }))
		}
	}

	ping() {
		this.pings++
		if (this.answersPings) this.emit('pong')
	}

	terminate() {
		this.terminated = true
	}

	says(message) {
		this.emit('message', Buffer.from(typeof message === 'string' ? message : JSON.stringify(message)))
	}

	// Opens, greets and identifies the module, as a server without a token does.
	accept() {
		this.identifies = true
		this.emit('open')
		this.says({ op: 0, d: { api: 1, server: 'fake' } })
	}

	closes(code, reason = '') {
		this.emit('close', code, Buffer.from(reason))
	}
}

// Every socket a connection opens, the last one first at hand.
export function socketFactory(options) {
	const sockets = []
	const create = (url) => {
		const socket = new FakeSocket(url, options)
		sockets.push(socket)
		return socket
	}
	return { sockets, create, last: () => sockets[sockets.length - 1] }
}

export const ok = (data) => ({ status: { ok: true, code: 100, comment: 'Success' }, ...(data ? { data } : {}) })

// Lets answers queued as microtasks, and what they start, run.
export const settle = () => new Promise((resolve) => setImmediate(resolve))
