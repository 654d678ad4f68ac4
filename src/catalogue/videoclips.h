#pragma once
// Placeholder until the Videoclips component lands.
