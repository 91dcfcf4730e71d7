/* GbkFont24: the committed glyph table, linked in as read-only data. */
    .section .rodata
    .balign 16
    .globl GbkFont24
    .type GbkFont24, @object
GbkFont24:
    .incbin GBK_FONT24_FILE
    .size GbkFont24, . - GbkFont24

    .section .note.GNU-stack, "", @progbits
