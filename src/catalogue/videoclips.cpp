// The Videoclips component (see videoclips.h).
