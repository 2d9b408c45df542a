// Placeholder until the module sources arrive.
