// The feedbacks: each lights from what the processor reported (see state.js).

import { combineRgb } from '@companion-module/base'
import { isFrozen, isHealthy, isLayerOn, isOnLine, isPresetLive } from './state.js'

export const COLORS = {
	orange: combineRgb(239, 156, 0),
	green: combineRgb(0, 153, 51),
	red: combineRgb(204, 0, 0),
	black: combineRgb(0, 0, 0),
	white: combineRgb(255, 255, 255),
	grey: combineRgb(46, 46, 46),
}

// `state()` gives the module's state at the time Companion asks.
export function feedbackDefinitions(limits, state) {
	const boolean = (name, style, options, callback) => ({
		type: 'boolean',
		name,
		defaultStyle: style,
		options,
		callback: (feedback) => callback(feedback.options),
	})
	const lit = { bgcolor: COLORS.orange, color: COLORS.black }
	const good = { bgcolor: COLORS.green, color: COLORS.white }
	return {
		online: boolean('Processor on line', good, [], () => isOnLine(state())),
		preset_live: boolean(
			'Preset live',
			lit,
			[{ type: 'number', id: 'slot', label: 'Preset', default: 1, min: 1, max: limits.presets }],
			(o) => isPresetLive(state(), Number(o.slot)),
		),
		layer_on: boolean(
			'Layer on',
			lit,
			[{ type: 'number', id: 'layer', label: 'Layer', default: 1, min: 1, max: limits.layers }],
			(o) => isLayerOn(state(), Number(o.layer)),
		),
		frozen: boolean('Frozen', { bgcolor: COLORS.red, color: COLORS.white }, [], () => isFrozen(state())),
		healthy: boolean('Connection healthy', good, [], () => isHealthy(state())),
	}
}
