/*
 * Code that a normal run of the static POSIX program never executes, placed
 * apart from the rest at the end of the program's code.
 *
 * The kernel maps a program file around each page fault in blocks (64 KiB by
 * default, or the larger units the page cache holds the file in), so a page
 * that no run touches is mapped anyway when it shares a block with one that
 * is touched. Interleaved with the code of the prompt and the read, the help
 * screen, the banner, the syntax-error report, the index of long argument
 * lists, the time zone code, C++ exception handling and the C library's
 * printf, message catalogue and locale loading would all be resident on every
 * run. Gathered here, on a block boundary, they stay on disk until used.
 *
 * A placement hint only: a file named here that a run does use just costs a
 * few more resident pages, and a name that a C library does not have matches
 * nothing. None of them may run before main() (a static initialiser or an
 * indirect-function resolver in one of them would touch this block at every
 * start).
 */
SECTIONS
{
  .text.cold ALIGN(0x10000) :
  {
    *libquillet_logic.a:help.cpp.o(.text .text.*)
    *libquillet_logic.a:banner.cpp.o(.text .text.*)
    *libquillet_logic.a:report.cpp.o(.text .text.*)
    *libquillet_logic.a:datetime.cpp.o(.text .text.*)
    *libquillet_logic.a:build_stamp.cpp.o(.text .text.*)
    *libquillet_logic.a:suffix_automaton.cpp.o(.text .text.*)
    *libquillet_logic.a:text_runs.cpp.o(.text .text.*)
    *libquillet_logic.a:substring_index.cpp.o(.text .text.*)
    *libquillet_platform.a:keys_posix.cpp.o(.text .text.*)
    *libquillet_platform.a:local_time.cpp.o(.text .text.*)
    *libquillet_platform_common.a:diagnostic.cpp.o(.text .text.*)
    *libquillet_platform_common.a:cmdline.cpp.o(.text .text.*)
    *libquillet_platform_common.a:shellquote.cpp.o(.text .text.*)
    *libgcc_eh.a:unwind-dw2.o(.text .text.*)
    *libgcc_eh.a:unwind-c.o(.text .text.*)
    *libstdc++.a:eh_personality.o(.text .text.*)
    *libstdc++.a:eh_throw.o(.text .text.*)
    *libstdc++.a:eh_catch.o(.text .text.*)
    *libstdc++.a:eh_terminate.o(.text .text.*)
    *libstdc++.a:snprintf_lite.o(.text .text.*)
    *libstdc++.a:functexcept.o(.text .text.*)
    *libstdc++.a:cow-stdexcept.o(.text .text.*)
    *libc.a:vfprintf-internal.o(.text .text.*)
    *libc.a:vfwprintf-internal.o(.text .text.*)
    *libc.a:printf_fp.o(.text .text.*)
    *libc.a:printf_fphex.o(.text .text.*)
    *libc.a:printf-parse*.o(.text .text.*)
    *libc.a:dcigettext.o(.text .text.*)
    *libc.a:loadmsgcat.o(.text .text.*)
    *libc.a:localealias.o(.text .text.*)
    *libc.a:gconv*.o(.text .text.*)
    *libc.a:strerror*.o(.text .text.*)
    *libc.a:realpath.o(.text .text.*)
    *libc.a:fxprintf.o(.text .text.*)
    *libc.a:iofclose.o(.text .text.*)
    *libc.a:fileops.o(.text .text.*)
    *libc.a:wfileops.o(.text .text.*)
    *libc.a:genops.o(.text .text.*)
    *libc.a:abort.o(.text .text.*)
    *libc.a:libc_fatal.o(.text .text.*)
    *libc.a:qsort.o(.text .text.*)
    *libc.a:msort.o(.text .text.*)
    *libc.a:findlocale.o(.text .text.*)
    *libc.a:loadlocale.o(.text .text.*)
    *libc.a:loadarchive.o(.text .text.*)
    *libc.a:setlocale.o(.text .text.*)
    *libc.a:plural*.o(.text .text.*)
    *libc.a:tsearch.o(.text .text.*)
  }
}
INSERT AFTER .text;
