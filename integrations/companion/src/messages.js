// What the server sends, checked before anything reads it: a message that is
// not what docs/api.md describes is dropped here (null), so that nothing
// further on meets a null, an array or a missing field.

export function isObject(value) {
	return value !== null && typeof value === 'object' && !Array.isArray(value)
}

const isText = (v) => typeof v === 'string'
const isAddress = (v) => typeof v === 'string' && v.length > 0
const isWhole = (v) => Number.isInteger(v)
const isFlag = (v) => typeof v === 'boolean'

export const OP = Object.freeze({
	Hello: 0,
	Identify: 1,
	Identified: 2,
	Event: 5,
	Request: 6,
	RequestResponse: 7,
})

// The events the module reads, each with the data fields it needs (all events
// carry the processor's address). Others are ignored.
const EVENT_FIELDS = new Map([
	['ProcessorOnLine', {}],
	['ProcessorOffLine', {}],
	['CurrentProcessorChanged', {}],
	['HealthChanged', { onLine: isFlag, roundTripMs: isWhole, resends: isWhole, timeouts: isWhole }],
	['ReadBackStarted', {}],
	['ReadBackEnded', {}],
	['PresetLoaded', { slot: (v) => isWhole(v) && v >= 1 }],
	['TakeDone', {}],
	['RecordChanged', { area: isText }],
])

// Text from the socket → { op, d } or null.
export function parseServerMessage(text) {
	let message
	try {
		message = JSON.parse(text)
	} catch {
		return null
	}
	if (!isObject(message) || !isWhole(message.op) || !isObject(message.d)) return null
	return { op: message.op, d: message.d }
}

// Hello's d → { authentication: null | { challenge, salt } } or null.
export function readHello(d) {
	if (d.authentication === undefined) return { authentication: null }
	const a = d.authentication
	if (!isObject(a) || !isText(a.challenge) || !isText(a.salt)) return null
	return { authentication: { challenge: a.challenge, salt: a.salt } }
}

// An event's d → { type, data } or null (unknown type, or a field missing or
// of the wrong type).
export function readEvent(d) {
	const fields = isText(d.type) ? EVENT_FIELDS.get(d.type) : undefined
	if (!fields || !isObject(d.data) || !isAddress(d.data.address)) return null
	for (const [name, valid] of Object.entries(fields)) if (!valid(d.data[name])) return null
	return { type: d.type, data: d.data }
}

// A response's d → { id, status: { ok, code, comment }, data } or null. The id
// is the text the module sent (it sends text ids only).
export function readResponse(d) {
	if (!isText(d.id) || !isObject(d.status)) return null
	const { ok, code, comment } = d.status
	if (!isFlag(ok)) return null
	return {
		id: d.id,
		status: { ok, code: isWhole(code) ? code : 0, comment: isText(comment) ? comment : '' },
		data: isObject(d.data) ? d.data : {},
	}
}
