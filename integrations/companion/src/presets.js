// Ready-made buttons: one per preset slot the processor has, and the
// transitions, the output and the status.

import { COLORS } from './feedbacks.js'

const button = (category, name, style, down, feedbacks = []) => ({
	type: 'button',
	category,
	name,
	style: { color: COLORS.white, bgcolor: COLORS.grey, ...style },
	steps: down ? [{ down: [down], up: [] }] : [],
	feedbacks,
})

export function presetDefinitions(limits) {
	const presets = {}
	for (let slot = 1; slot <= limits.presets; ++slot)
		presets[`preset_${slot}`] = button(
			'Presets',
			`Load preset ${slot}`,
			{ text: `PRESET\\n${slot}`, size: '18' },
			{ actionId: 'preset_load', options: { slot } },
			[{ feedbackId: 'preset_live', options: { slot }, style: { bgcolor: COLORS.orange, color: COLORS.black } }],
		)
	presets.take = button('Transitions', 'Take', { text: 'TAKE', size: '24' }, { actionId: 'take', options: {} }, [
		{ feedbackId: 'healthy', options: {}, style: { color: COLORS.green } },
	])
	presets.cut_take = button(
		'Transitions',
		'Cut take',
		{ text: 'CUT', size: '24' },
		{ actionId: 'cut_take', options: {} },
	)
	presets.freeze = button(
		'Output',
		'Freeze',
		{ text: 'FREEZE', size: '18' },
		{ actionId: 'freeze', options: { mode: 'toggle' } },
		[{ feedbackId: 'frozen', options: {}, style: { bgcolor: COLORS.red, color: COLORS.white } }],
	)
	// Safe in front of an audience: it only ever takes a test pattern away.
	presets.test_pattern_off = button(
		'Output',
		'Test pattern off',
		{ text: 'PATTERN\\nOFF', size: '14' },
		{ actionId: 'test_pattern_off', options: {} },
	)
	presets.status = button(
		'Status',
		'Processor status',
		{ text: '$(zq770:processor_name)\\n$(zq770:round_trip_ms) ms', size: '14', bgcolor: COLORS.red },
		null,
		[{ feedbackId: 'online', options: {}, style: { bgcolor: COLORS.green, color: COLORS.white } }],
	)
	return presets
}
