// A loadable library named like the message library but without its export: the runtime's
// query must answer "no text" for it.

extern "C" __attribute__((visibility("default"))) int z1o0_not_the_message_export() {
    return 1;
}
