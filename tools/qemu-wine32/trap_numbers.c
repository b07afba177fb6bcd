/* qemu-i386 7.2 leaves the trap number in a signal's context at -1, so 32-bit Wine, which tells access
   violations, breakpoints and divide errors apart by it, reports every fault as an illegal instruction. Every
   handler installed for a fault signal gets the number the kernel would have given, from the signal and its
   si_code, before it runs. A number qemu did set is kept. */
#include "libc32.h"

static int (*real_sigaction)(int, const struct sigaction *, struct sigaction *);
static sigaction_handler handlers[65];

static int is_fault_signal(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP;
}

static int trap_number(int signal, int code) {
    switch (signal) {
    case SIGSEGV: return code == SI_KERNEL ? 13 : 14; /* general protection, else a page fault */
    case SIGBUS: return 14;
    case SIGILL: return 6;
    case SIGFPE: return code == FPE_INTDIV ? 0 : 16;
    default: return code == SI_KERNEL ? 3 : 1; /* SIGTRAP: int3, else a single step */
    }
}

static void with_trap_number(int signal, siginfo_head *info, void *context) {
    int *trapno = (int *)((char *)context + UCONTEXT_GREGS_OFFSET) + REG_TRAPNO;
    if (*trapno == -1)
        *trapno = trap_number(signal, info->si_code);
    handlers[signal](signal, info, context);
}

int sigaction(int signal, const struct sigaction *action, struct sigaction *old) {
    if (!real_sigaction)
        real_sigaction = (int (*)(int, const struct sigaction *, struct sigaction *))dlsym(RTLD_NEXT, "sigaction");
    if (!is_fault_signal(signal))
        return real_sigaction(signal, action, old);
    sigaction_handler previous = handlers[signal];
    struct sigaction wrapped;
    if (action && (action->sa_flags & SA_SIGINFO)) {
        wrapped = *action;
        handlers[signal] = action->sa_sigaction;
        wrapped.sa_sigaction = with_trap_number;
        action = &wrapped;
    }
    int result = real_sigaction(signal, action, old);
    if (result != 0)
        handlers[signal] = previous;
    else if (old && old->sa_sigaction == with_trap_number)
        old->sa_sigaction = previous;
    return result;
}
