// The variables; their values come from state.js's variableValues.

export const VARIABLES = [
	{ variableId: 'processor_name', name: 'Processor name' },
	{ variableId: 'processor_address', name: 'Processor address' },
	{ variableId: 'round_trip_ms', name: 'Round trip (ms)' },
	{ variableId: 'current_preset', name: 'Current preset' },
	{ variableId: 'working_mode', name: 'Working mode' },
]

export { variableValues } from './state.js'
