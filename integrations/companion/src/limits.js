// How many presets, layers, input ports, channels and destination groups a
// processor has. The server says so once, in GetApiInfo's "limits"; these
// values stand in for a server that does not (yet) report them, and this is
// the one place in the module that names them.

export const DEFAULT_LIMITS = Object.freeze({ presets: 20, layers: 4, ports: 6, channels: 3, groups: 4 })

// Far above any processor: a limit beyond it is a broken answer, not a bigger
// machine, and would make Companion build thousands of buttons.
const MAX_LIMIT = 256

// GetApiInfo's data → the limits, each taken from the server when it is a
// sensible whole number and from DEFAULT_LIMITS otherwise.
export function limitsFromApiInfo(data) {
	const reported = data !== null && typeof data === 'object' && !Array.isArray(data) ? data.limits : undefined
	const limits = { ...DEFAULT_LIMITS }
	if (reported === null || typeof reported !== 'object' || Array.isArray(reported)) return Object.freeze(limits)
	for (const key of Object.keys(DEFAULT_LIMITS)) {
		const value = reported[key]
		if (Number.isInteger(value) && value >= 1 && value <= MAX_LIMIT) limits[key] = value
	}
	return Object.freeze(limits)
}

export function sameLimits(a, b) {
	return Object.keys(DEFAULT_LIMITS).every((key) => a[key] === b[key])
}

// A whole number from an option (a number, or text from a variable) within 1..max.
export function clampToLimit(value, max) {
	const n = Math.trunc(Number(value))
	return Number.isFinite(n) ? Math.min(max, Math.max(1, n)) : 1
}
