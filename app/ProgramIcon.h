#pragma once
// The program's icon: the SVG text of app/tarnwick.svg, which the build embeds.

const char* ProgramIconSvg();
