// The page's stand-ins for system calls its C library lacks (see compat.h).
#include "platform/web/compat.h"

#include <errno.h>
#include <signal.h>

extern "C" int renameat2(int, const char*, int, const char*, unsigned int) {
    errno = ENOSYS;
    return -1;
}

// A page starts no process: the crash filter's helper is never started here.
extern "C" int _Fork(void) {
    errno = ENOSYS;
    return -1;
}

// A page has no signals to take on a stack of their own.
extern "C" int sigaltstack(const stack_t*, stack_t*) {
    errno = ENOSYS;
    return -1;
}
