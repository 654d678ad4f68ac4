// fontconfig leaks a little while parsing its configuration (inside FcInit, freed by nothing);
// LeakSanitizer would otherwise fail the sanitizer runs for it.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
