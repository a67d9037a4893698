// The Companion module: the connection settings, and the Controller's state
// and actions handed to Companion through actions.js, feedbacks.js,
// variables.js and presets.js.

import { InstanceBase, InstanceStatus, runEntrypoint } from '@companion-module/base'
import { actionDefinitions } from './actions.js'
import { CONFIG_FIELDS, connectionSettings } from './config.js'
import { Controller } from './controller.js'
import { feedbackDefinitions } from './feedbacks.js'
import { presetDefinitions } from './presets.js'
import { UPGRADE_SCRIPTS } from './upgrades.js'
import { VARIABLES, variableValues } from './variables.js'

const STATUS = {
	connecting: InstanceStatus.Connecting,
	ok: InstanceStatus.Ok,
	disconnected: InstanceStatus.ConnectionFailure,
	bad_token: InstanceStatus.AuthenticationFailure,
	bad_config: InstanceStatus.BadConfig,
	error: InstanceStatus.UnknownError,
}

class ZQ770Instance extends InstanceBase {
	async init(config, _isFirstInit, secrets) {
		this.controller = new Controller()
		this.controller.on('status', (status, message) => this.updateStatus(STATUS[status], message ?? null))
		this.controller.on('log', (level, message) => this.log(level, message))
		this.controller.on('changed', () => {
			this.checkFeedbacks()
			this.setVariableValues(variableValues(this.controller.state))
		})
		this.controller.on('limits', () => this.define())
		this.define()
		this.setVariableDefinitions(VARIABLES)
		this.controller.start(connectionSettings(config, secrets))
	}

	// Actions, feedbacks and presets take their ranges from the processor's limits.
	define() {
		const { limits } = this.controller
		this.setActionDefinitions(
			actionDefinitions(
				limits,
				(id, options) => this.controller.run(id, options),
				(level, m) => this.log(level, m),
			),
		)
		this.setFeedbackDefinitions(feedbackDefinitions(limits, () => this.controller.state))
		this.setPresetDefinitions(presetDefinitions(limits))
	}

	async destroy() {
		this.controller?.stop()
	}

	async configUpdated(config, secrets) {
		this.controller.start(connectionSettings(config, secrets))
	}

	getConfigFields() {
		return CONFIG_FIELDS
	}
}

runEntrypoint(ZQ770Instance, UPGRADE_SCRIPTS)
