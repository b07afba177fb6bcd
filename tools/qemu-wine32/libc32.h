/* The few i386 glibc declarations the preload library needs. This host has no 32-bit headers (no multilib), so
   it is built with -nostdinc against the 32-bit libc.so.6 that wine32 brings; these match glibc 2.36's i386 ABI. */
#ifndef TARVIK_QEMU_WINE32_LIBC32_H
#define TARVIK_QEMU_WINE32_LIBC32_H

typedef unsigned int size_t;

#define RTLD_NEXT ((void *)-1l)
void *dlsym(void *handle, const char *name);
void *malloc(size_t size);
void free(void *pointer);
int *__errno_location(void);
long syscall(long number, ...);

#define EAGAIN 11
#define ENOSYS 38

#define SYS_modify_ldt 123
#define SYS_sched_yield 158
#define SYS_rt_sigprocmask 175
#define SYS_set_thread_area 243

#define SIG_BLOCK 0
#define SIG_SETMASK 2
#define SIGILL 4
#define SIGTRAP 5
#define SIGBUS 7
#define SIGFPE 8
#define SIGSEGV 11
#define SA_SIGINFO 4
#define SI_KERNEL 0x80
#define FPE_INTDIV 1

/* The kernel's signal mask, as rt_sigprocmask takes it (8 bytes). */
typedef struct {
    unsigned long bits[2];
} kernel_sigset;

typedef struct {
    int si_signo;
    int si_errno;
    int si_code;
} siginfo_head;

typedef void (*sigaction_handler)(int, siginfo_head *, void *);

struct sigaction {
    sigaction_handler sa_sigaction;
    unsigned long sa_mask[32];
    int sa_flags;
    void (*sa_restorer)(void);
};

/* ucontext_t up to its general registers: uc_flags, uc_link, uc_stack (3 words), then gregs[]. */
#define UCONTEXT_GREGS_OFFSET 20
#define REG_TRAPNO 12

/* The descriptor that set_thread_area and modify_ldt take. */
struct user_desc {
    unsigned int entry_number;
    unsigned int base_addr;
    unsigned int limit;
    unsigned int seg_32bit : 1;
    unsigned int contents : 2;
    unsigned int read_exec_only : 1;
    unsigned int limit_in_pages : 1;
    unsigned int seg_not_present : 1;
    unsigned int useable : 1;
};

#endif
