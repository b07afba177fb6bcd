/* Prints one line when it runs: the run and test commands start it under Wine to learn which Windows
   architectures this host can execute. */
#include <stdio.h>

int main(void) {
    printf("tarvik arch probe: %u-bit\n", (unsigned)(sizeof(void*) * 8));
    return 0;
}
