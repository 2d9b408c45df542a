// __chkstk (also named __alloca_probe): the compiler calls it with the size of a frame larger than
// a page in eax. It touches the stack one page at a time from the top down, so that Windows'
// guard page moves along and commits every page in order, then lowers esp by the size itself and
// returns with eax and ecx as they were.
asm(R"(
        .text
        .globl  __chkstk
        .globl  __alloca_probe
__chkstk:
__alloca_probe:
        pushl   %ecx
        leal    8(%esp), %ecx
.Lkinrt_page:
        cmpl    $0x1000, %eax
        jb      .Lkinrt_last
        subl    $0x1000, %ecx
        orl     $0, (%ecx)
        subl    $0x1000, %eax
        jmp     .Lkinrt_page
.Lkinrt_last:
        subl    %eax, %ecx
        orl     $0, (%ecx)
        leal    4(%esp), %eax
        movl    %ecx, %esp
        movl    -4(%eax), %ecx
        pushl   (%eax)
        subl    %esp, %eax
        ret
)");
