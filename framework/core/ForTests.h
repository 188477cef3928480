#pragma once
// OVELUND_FOR_TESTS marks a declaration that a header of the framework or the program holds for the tests and
// benches alone: the program uses it nowhere else (scripts/check-layers fails on any use of a marked name in
// the program outside that header and its source file), and it may change with the tests. It expands to
// nothing.

#define OVELUND_FOR_TESTS
