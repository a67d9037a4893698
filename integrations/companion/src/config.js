// The connection's settings: host and port in the configuration, the token in
// the connection's secrets (Companion neither shows nor exports those).

export const DEFAULT_PORT = 4477

export const CONFIG_FIELDS = [
	{ type: 'textinput', id: 'host', label: 'Host', width: 8, default: '127.0.0.1' },
	{ type: 'number', id: 'port', label: 'Port', width: 4, default: DEFAULT_PORT, min: 1, max: 65535 },
	{
		type: 'secret-text',
		id: 'token',
		label: 'Token (only for a server on another machine)',
		width: 12,
		default: '',
	},
]

// The settings as the Controller wants them. The server trims its token
// file, so a token pasted with a line end still matches.
export function connectionSettings(config, secrets) {
	const port = Number(config?.port)
	return {
		host: String(config?.host ?? '').trim() || '127.0.0.1',
		port: Number.isInteger(port) && port >= 1 && port <= 65535 ? port : DEFAULT_PORT,
		token: String(secrets?.token ?? '').trim(),
	}
}
