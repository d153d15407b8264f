#pragma once
// The platform's process-wide static repository. Initialisation is counted: the program and its
// processing environment may each initialise it, and it stays up until the last de-initialisation.

void InitializeStaticRepository();
void DeinitializeStaticRepository();
bool IsStaticRepositoryInitialized();
