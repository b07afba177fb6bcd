/* qemu-i386 7.2 keeps one GDT for all threads of a process, while the kernel gives each thread its own TLS
   entries. So a segment register reloaded from a TLS entry (Wine reloads %fs and %gs on every return from a
   signal and from a context it sets up) gets the base of whichever thread wrote that entry last: the thread
   runs on with another thread's TEB (%fs) or C library TLS (%gs) and crashes, first in the background
   processes that start threads. The LDT is one per process on the kernel too, so each thread here gets an
   LDT entry of its own for both: for %gs this library moves every thread's C library TLS into one before the
   thread runs any other code, and for %fs it refuses Wine's set_thread_area, which makes Wine give each
   thread's TEB an LDT entry (from entry 512 on, as it does when %gs is already in the LDT). */
#include "libc32.h"

/* Entries below Wine's first one (512); 0-15 stay unused. */
#define FIRST_ENTRY 16
#define ENTRY_LIMIT 512

static long (*real_syscall)(long, ...);
static int (*real_pthread_create)(void *, const void *, void *(*)(void *), void *);
static int (*real_pthread_key_create)(unsigned int *, void (*)(void *));
static int (*real_pthread_setspecific)(unsigned int, const void *);
static unsigned short gdt_gs;
static unsigned int entry_key;
static char entry_used[ENTRY_LIMIT];
static int create_lock;

static unsigned short get_gs(void) {
    unsigned short selector;
    __asm__ volatile("movw %%gs,%0" : "=r"(selector));
    return selector;
}

static void set_gs(unsigned short selector) {
    __asm__ volatile("movw %0,%%gs" : : "r"(selector) : "memory");
}

/* The C library's thread pointer: the first word of its TCB points at the TCB itself. */
static unsigned int tls_base(void) {
    unsigned int base;
    __asm__ volatile("movl %%gs:0,%0" : "=r"(base));
    return base;
}

static struct user_desc data_segment(unsigned int entry, unsigned int base) {
    struct user_desc desc = {entry, base, 0xfffff, 1, 0, 0, 1, 0, 1};
    return desc;
}

static void release_entry(void *entry) {
    __atomic_store_n(&entry_used[(unsigned int)entry], 0, __ATOMIC_RELEASE);
}

/* Moves the calling thread's %gs into an LDT entry of its own; keeps the GDT one when none is left. */
static void own_gs_entry(void) {
    for (unsigned int entry = FIRST_ENTRY; entry < ENTRY_LIMIT; entry++) {
        if (__atomic_exchange_n(&entry_used[entry], 1, __ATOMIC_ACQUIRE))
            continue;
        struct user_desc desc = data_segment(entry, tls_base());
        if (real_syscall(SYS_modify_ldt, 0x11, &desc, sizeof desc) != 0) {
            release_entry((void *)entry);
            return;
        }
        set_gs((unsigned short)(entry << 3 | 7));
        real_pthread_setspecific(entry_key, (void *)entry);
        return;
    }
}

static void lock(void) {
    while (__atomic_exchange_n(&create_lock, 1, __ATOMIC_ACQUIRE))
        real_syscall(SYS_sched_yield);
}

static void unlock(void) {
    __atomic_store_n(&create_lock, 0, __ATOMIC_RELEASE);
}

__attribute__((constructor)) static void init(void) {
    real_syscall = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
    real_pthread_create = (int (*)(void *, const void *, void *(*)(void *), void *))dlsym(RTLD_NEXT, "pthread_create");
    real_pthread_key_create = (int (*)(unsigned int *, void (*)(void *)))dlsym(RTLD_NEXT, "pthread_key_create");
    real_pthread_setspecific = (int (*)(unsigned int, const void *))dlsym(RTLD_NEXT, "pthread_setspecific");
    gdt_gs = get_gs();
    if (real_pthread_key_create(&entry_key, release_entry) == 0)
        own_gs_entry();
}

long syscall(long number, ...) {
    if (number == SYS_set_thread_area) {
        *__errno_location() = ENOSYS;
        return -1;
    }
    __builtin_va_list list;
    __builtin_va_start(list, number);
    long a[6];
    for (int i = 0; i < 6; i++)
        a[i] = __builtin_va_arg(list, long);
    __builtin_va_end(list);
    return real_syscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

struct thread_start {
    void *(*routine)(void *);
    void *argument;
    kernel_sigset mask;
};

static void *start_thread(void *pointer) {
    struct thread_start start = *(struct thread_start *)pointer;
    free(pointer);
    own_gs_entry();
    unlock();
    real_syscall(SYS_rt_sigprocmask, SIG_SETMASK, &start.mask, 0, sizeof start.mask);
    return start.routine(start.argument);
}

/* The C library makes a new thread's TLS from the GDT entry that %gs names, and qemu loads the child's %gs
   from it, so the creating thread goes through the GDT entry for that moment: it writes its own base there
   first, with every signal blocked, and no other thread writes the entry until the child has left it. */
int pthread_create(void *thread, const void *attributes, void *(*routine)(void *), void *argument) {
    struct thread_start *start = malloc(sizeof *start);
    if (!start)
        return EAGAIN;
    start->routine = routine;
    start->argument = argument;
    kernel_sigset all = {{~0ul, ~0ul}}, mask;
    real_syscall(SYS_rt_sigprocmask, SIG_BLOCK, &all, &mask, sizeof mask);
    start->mask = mask;
    lock();
    unsigned short own = get_gs();
    if (own != gdt_gs) {
        struct user_desc desc = data_segment(gdt_gs >> 3, tls_base());
        real_syscall(SYS_set_thread_area, &desc);
        set_gs(gdt_gs);
    }
    int result = real_pthread_create(thread, attributes, start_thread, start);
    set_gs(own);
    if (result != 0) {
        unlock();
        free(start);
    }
    real_syscall(SYS_rt_sigprocmask, SIG_SETMASK, &mask, 0, sizeof mask);
    return result;
}
