// Upgrade scripts for saved connections, oldest first. Companion runs each
// script once per connection; never reorder or remove one (an empty slot
// takes EmptyUpgradeScript).

// The token moved from the configuration (a plain text field, shown and
// exported with it) to the connection's secrets. It is trimmed as the
// server trims its token file.
export function tokenToSecrets(context, props) {
	const result = { updatedConfig: null, updatedSecrets: null, updatedActions: [], updatedFeedbacks: [] }
	const config = props.config
	if (!config || !Object.prototype.hasOwnProperty.call(config, 'token')) return result
	const { token, ...rest } = config
	result.updatedConfig = rest
	const secrets = props.secrets ?? {}
	const moved = typeof token === 'string' ? token.trim() : ''
	// A token already in the secrets was set there on purpose; it stays.
	if (!secrets.token && moved !== '') result.updatedSecrets = { ...secrets, token: moved }
	return result
}

export const UPGRADE_SCRIPTS = [tokenToSecrets]
