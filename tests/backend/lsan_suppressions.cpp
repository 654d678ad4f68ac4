// fontconfig 2.14 leaks a little while parsing its configuration files (inside FcInit, freed
// by nothing, not even FcFini); LeakSanitizer would otherwise fail the sanitizer runs for it.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
