#pragma once

// Annotations for Clang's thread-safety analysis (-Wthread-safety): which lock guards a field,
// and which locks a function needs held or must not be holding. Other compilers see nothing.
#if defined(__clang__)
#define TOLVANE_TSA(x) __attribute__((x))
#else
#define TOLVANE_TSA(x)
#endif

// A type that is a lock.
#define TOLVANE_CAPABILITY(name) TOLVANE_TSA(capability(name))
// A type whose objects hold a lock from construction to destruction.
#define TOLVANE_SCOPED_CAPABILITY TOLVANE_TSA(scoped_lockable)
// A field read or written only with the lock held.
#define TOLVANE_GUARDED_BY(lock) TOLVANE_TSA(guarded_by(lock))
// A function called only with the locks held, and that leaves them held.
#define TOLVANE_REQUIRES(...) TOLVANE_TSA(requires_capability(__VA_ARGS__))
// A function that must not be called with the locks held (it takes them, or it waits for a
// thread that may).
#define TOLVANE_EXCLUDES(...) TOLVANE_TSA(locks_excluded(__VA_ARGS__))
// A function that takes the locks (or the object's own lock when none is named) and keeps them.
#define TOLVANE_ACQUIRE(...) TOLVANE_TSA(acquire_capability(__VA_ARGS__))
// A function that gives the locks up.
#define TOLVANE_RELEASE(...) TOLVANE_TSA(release_capability(__VA_ARGS__))
