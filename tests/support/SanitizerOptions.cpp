/// The sanitizer guesses the bounds of the thread-local storage of libraries loaded at run time, such as the graphics
/// driver. Now and then it guesses wrong, and the leak check crashes at exit.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
