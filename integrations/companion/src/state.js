// What the buttons show, from the API's answers and events: pure functions
// over a plain object, so that they are tested without a server.

export const WORKING_MODES = { 0: 'Mosaic', 2: 'Switcher', 4: 'Backup' }

export function initialState() {
	return {
		identified: false,
		processors: {}, // address -> { onLine, name, roundTripMs, resends, timeouts, preset }
		current: null,
		workingMode: null,
		frozen: false,
		layersOn: [false, false, false, false],
	}
}

function processor(state, address) {
	if (!state.processors[address])
		state.processors[address] = { onLine: false, name: '', roundTripMs: -1, resends: 0, timeouts: 0, preset: null }
	return state.processors[address]
}

// GetProcessorList's data.
export function applyProcessorList(state, data) {
	for (const p of data.processors || []) {
		const entry = processor(state, p.address)
		entry.onLine = !!p.onLine
		entry.name = p.name || ''
		entry.preset = p.preset ?? null
		entry.roundTripMs = p.health?.roundTripMs ?? -1
		entry.resends = p.health?.resends ?? 0
		entry.timeouts = p.health?.timeouts ?? 0
		if (p.current) {
			state.current = p.address
			state.workingMode = p.workingMode
			state.frozen = !!p.frozen
		}
	}
	return state
}

// GetState's data: the record as the processor reported it.
export function applyRecord(state, data) {
	const record = data.record || {}
	if (data.address) state.current = data.address
	state.workingMode = record.SystemWork ?? state.workingMode
	state.frozen = !!record.Freeze
	const layers = record.MosaicLayer?.Layer || []
	state.layersOn = [0, 1, 2, 3].map((i) => !!layers[i]?.OnOff)
	return state
}

// One event; returns what the module must do next: 'state' when the record
// must be read again.
export function applyEvent(state, type, data) {
	const address = data.address
	switch (type) {
		case 'ProcessorOnLine':
			processor(state, address).onLine = true
			return null
		case 'ProcessorOffLine': {
			const p = processor(state, address)
			p.onLine = false
			p.preset = null
			return null
		}
		case 'HealthChanged': {
			const p = processor(state, address)
			p.onLine = !!data.onLine
			p.roundTripMs = data.roundTripMs
			p.resends = data.resends
			p.timeouts = data.timeouts
			return null
		}
		case 'CurrentProcessorChanged':
			state.current = address
			return 'state'
		case 'PresetLoaded':
			processor(state, address).preset = data.slot
			return 'state'
		case 'ReadBackEnded':
			return 'state'
		case 'RecordChanged':
			if (address === state.current && (data.area === 'layers' || data.area === 'system')) {
				// Any other change of the layers means the preset is no longer what is live.
				if (data.area === 'layers') processor(state, address).preset = null
				return 'state'
			}
			return null
		default:
			return null
	}
}

function currentProcessor(state) {
	return state.current ? state.processors[state.current] : undefined
}

export function isOnLine(state) {
	return !!(state.identified && currentProcessor(state)?.onLine)
}

export function isPresetLive(state, slot) {
	return isOnLine(state) && currentProcessor(state)?.preset === slot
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
		working_mode: WORKING_MODES[state.workingMode] ?? '',
	}
}
