// What the buttons show, from the API's answers and events: pure functions
// over a plain object, so that they are tested without a server. Everything
// keyed by what the server sends (addresses, modes) is kept in a Map: an
// address such as "__proto__" is then only a key.

import { isObject } from './messages.js'

export const WORKING_MODES = new Map([
	[0, 'Mosaic'],
	[2, 'Switcher'],
	[4, 'Backup'],
])

// A preset load's own layer report reaches the server with the load's result
// or right after it (the processor sends the layers it loaded), and comes out
// as RecordChanged just after PresetLoaded. Layer changes within this time
// of PresetLoaded are that report; later ones are someone changing the layers.
export const LOAD_REPORT_WINDOW_MS = 1000

// `remembered`: address → { slot, layers }, the preset that was live when the
// connection went, with the layers it showed. A restarted server no longer
// knows which preset is loaded; the processor's layers tell whether it still is.
export function initialState(remembered = new Map()) {
	return {
		identified: false,
		processors: new Map(), // address -> { onLine, name, roundTripMs, resends, timeouts, preset, loadReportUntil }
		current: null,
		workingMode: null,
		frozen: false,
		layersOn: [],
		layers: null, // the current processor's layer records, as text to compare
		readingBack: false,
		remembered,
	}
}

// The state for the next connection: nothing of this one but the preset it
// showed live.
export function stateAfterDisconnect(state) {
	const remembered = new Map(state.remembered)
	const p = currentProcessor(state)
	if (p && p.preset !== null && state.layers !== null)
		remembered.set(state.current, { slot: p.preset, layers: state.layers })
	return initialState(remembered)
}

function newProcessor() {
	return { onLine: false, name: '', roundTripMs: -1, resends: 0, timeouts: 0, preset: null, loadReportUntil: -Infinity }
}

function processor(state, address) {
	let p = state.processors.get(address)
	if (!p) {
		p = newProcessor()
		state.processors.set(address, p)
	}
	return p
}

const wholeOr = (v, fallback) => (Number.isInteger(v) ? v : fallback)
const slotOrNull = (v) => (Number.isInteger(v) && v >= 1 ? v : null)

// GetProcessorList's data. The preset the server reports counts for a
// processor first seen on this connection; after that the events keep it
// (the server does not forget a load when the layers change, the buttons do).
export function applyProcessorList(state, data) {
	const list = isObject(data) && Array.isArray(data.processors) ? data.processors : []
	for (const entry of list) {
		if (!isObject(entry) || typeof entry.address !== 'string' || entry.address === '') continue
		const known = state.processors.has(entry.address)
		const p = processor(state, entry.address)
		p.onLine = entry.onLine === true
		p.name = typeof entry.name === 'string' ? entry.name : ''
		if (!known) {
			p.preset = slotOrNull(entry.preset)
			if (p.preset !== null) state.remembered.delete(entry.address)
		}
		const health = isObject(entry.health) ? entry.health : {}
		p.roundTripMs = wholeOr(health.roundTripMs, -1)
		p.resends = wholeOr(health.resends, 0)
		p.timeouts = wholeOr(health.timeouts, 0)
		if (entry.current === true) {
			state.current = entry.address
			state.workingMode = wholeOr(entry.workingMode, null)
			state.frozen = entry.frozen === true
		}
	}
	return state
}

// The layer records of every working mode, as text: equal text, equal layers.
function layersText(record) {
	const layerSet = (set) => (isObject(set) ? (set.Layer ?? null) : null)
	return JSON.stringify([
		record.SystemWork ?? null,
		layerSet(record.MosaicLayer),
		layerSet(record.SwitchLayer),
		layerSet(record.BackupLayer),
	])
}

// GetState's data: the record as the processor reported it.
export function applyRecord(state, data) {
	if (!isObject(data) || !isObject(data.record)) return state
	const record = data.record
	if (typeof data.address === 'string' && data.address !== '') state.current = data.address
	state.workingMode = wholeOr(record.SystemWork, state.workingMode)
	state.frozen = !!record.Freeze
	const layers = isObject(record.MosaicLayer) && Array.isArray(record.MosaicLayer.Layer) ? record.MosaicLayer.Layer : []
	state.layersOn = layers.map((l) => isObject(l) && !!l.OnOff)
	state.layers = layersText(record)
	// The preset that was live before the server went is live again while the
	// processor still shows its layers.
	const remembered = state.current === null ? undefined : state.remembered.get(state.current)
	const p = state.current === null ? undefined : state.processors.get(state.current)
	if (remembered && p && p.preset === null && remembered.layers === state.layers) {
		p.preset = remembered.slot
		state.remembered.delete(state.current)
	}
	return state
}

// One event (already checked: see messages.js); returns what the module must
// read again: 'state' (the record), 'all' (the processor list too) or null.
// `now` is in milliseconds, from any steady clock.
export function applyEvent(state, type, data, now) {
	const address = data.address
	switch (type) {
		case 'ProcessorOnLine':
			processor(state, address).onLine = true
			return null
		case 'ProcessorOffLine': {
			// What it shows when it comes back is for a new load to tell.
			const p = processor(state, address)
			p.onLine = false
			p.preset = null
			state.remembered.delete(address)
			return null
		}
		case 'HealthChanged': {
			const p = processor(state, address)
			p.onLine = data.onLine
			p.roundTripMs = data.roundTripMs
			p.resends = data.resends
			p.timeouts = data.timeouts
			return null
		}
		case 'CurrentProcessorChanged':
			state.current = address
			state.layers = null
			return 'all'
		case 'PresetLoaded': {
			const p = processor(state, address)
			p.preset = data.slot
			p.loadReportUntil = now + LOAD_REPORT_WINDOW_MS
			state.remembered.delete(address)
			return address === state.current ? 'state' : null
		}
		case 'ReadBackStarted':
			if (address === state.current) state.readingBack = true
			return null
		case 'ReadBackEnded':
			// The name and the rest of the list follow the read-back.
			if (address === state.current) state.readingBack = false
			return 'all'
		case 'RecordChanged':
			if (data.area === 'layers') {
				const p = processor(state, address)
				if (now > p.loadReportUntil) {
					// Not the load's own report: the layers are no longer the preset's.
					p.preset = null
					// A read-back only tells what the server did not know yet.
					if (!(state.readingBack && address === state.current)) state.remembered.delete(address)
				}
			}
			if (address !== state.current) return null
			if (data.area === 'system') return 'all'
			return data.area === 'layers' ? 'state' : null
		default:
			return null
	}
}

function currentProcessor(state) {
	return state.current === null ? undefined : state.processors.get(state.current)
}

export function isOnLine(state) {
	return !!(state.identified && currentProcessor(state)?.onLine)
}

export function isPresetLive(state, slot) {
	return isOnLine(state) && currentProcessor(state).preset === slot
}

export function isLayerOn(state, layer) {
	return isOnLine(state) && !!state.layersOn[layer - 1]
}

export function isFrozen(state) {
	return isOnLine(state) && state.frozen
}

// On line, answering, and no frame given up in the last minute.
export function isHealthy(state) {
	const p = currentProcessor(state)
	return isOnLine(state) && p.timeouts === 0 && p.roundTripMs >= 0
}

export function variableValues(state) {
	const p = currentProcessor(state)
	return {
		processor_name: p?.name || state.current || '',
		processor_address: state.current || '',
		round_trip_ms: p && p.roundTripMs >= 0 ? p.roundTripMs : '',
		current_preset: p?.preset ?? '',
		working_mode: WORKING_MODES.get(state.workingMode) ?? '',
	}
}
