#pragma once
// Sets up the platform's contexts for the calling thread: a thread context holding a process context
// and a session context, whose observers include the command log, with preferences and a protocol pool.
// Undone by ThreadContext::CleanupThread on the same thread.

namespace DataSync {

void InitializeThreadContexts();

} // namespace DataSync
