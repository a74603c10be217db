#!/usr/bin/env python3
"""Writes the list of the client's symbols that a start touches, which its link lays side by side
(cmake/ClientLink.cmake): the functions that ran, from a callgrind profile of a start, and the
compiled QML units of the files the start loaded, from the client's own log of its imports.

    valgrind --tool=callgrind --dump-instr=no --demangle=no --callgrind-out-file=start.cg build/bin/corvidhall
    QT_LOGGING_RULES=qt.qml.import=true build/bin/corvidhall 2> start.log
    bench/startup/startup_order.py start.cg --log start.log [more.cg …] [--log more.log …] > cmake/client-startup-order.txt

Take both from a signed-in start and a signed-out one (the benchmark's kinds of start), stopping
each some seconds after its first page. valgrind 3.19 cannot read the build's compressed debug
information: profile a copy made with `objcopy --strip-debug` (and of the libraries beside it).
"""
import re
import sys


def functions(path, executable):
    """The functions of the executable that ran, in the order the profile names them."""
    names, objects, out = {}, {}, []
    current = None

    def resolve(table, text):
        m = re.match(r'\((\d+)\)(?: (.*))?$', text)
        if not m:
            return text
        if m.group(2) is not None:
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1), '')

    for line in open(path, errors='replace'):
        line = line.rstrip('\n')
        if line.startswith('ob='):
            current = resolve(objects, line[3:])
        elif line.startswith('cob='):
            resolve(objects, line[4:])
        elif line.startswith('cfn='):
            resolve(names, line[4:])
        elif line.startswith('fn='):
            name = re.sub(r"'\d+$", '', resolve(names, line[3:]))
            if current and current.endswith('/' + executable) and not name.startswith('0x'):
                out.append(name)
    return out


def qml_units(path):
    """The compiled units of the client's QML files that a start's log says it loaded."""
    out = []
    for url in re.findall(r'qrc:/(CorvidHall/[A-Za-z0-9_/]+\.qml)', open(path, errors='replace').read()):
        scope = '_0x5f_' + url.replace('/', '_').replace('.', '_')
        out.append(f'_ZN21QmlCacheGeneratedCode{len(scope)}{scope}7qmlDataE')
    return out


def main(argv):
    symbols = []
    args = iter(argv)
    for arg in args:
        symbols += qml_units(next(args)) if arg == '--log' else functions(arg, 'corvidhall')
    # A file whose compiled functions ran was loaded too.
    for name in list(symbols):
        if m := re.match(r'_ZZ?NK?21QmlCacheGeneratedCode(\d+_0x5f_\w+?_qml)', name):
            symbols.append(f'_ZN21QmlCacheGeneratedCode{m.group(1)}7qmlDataE')
    seen = set()
    for name in symbols:
        if name not in seen:
            seen.add(name)
            print(name)


if __name__ == '__main__':
    main(sys.argv[1:])
