// Placeholder until the sandbox host services arrive.
