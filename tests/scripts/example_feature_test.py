#!/usr/bin/env python3
"""The small example feature of docs/feature.md is a whole feature: written into a scratch copy of
the tree, its blocks touch only the files the page's table lets a feature touch, and there it
builds (the feature, its composed tests, the core, the stand, the screens) and its test passes.

A block of the example starts with one of
    // new file: PATH
    // one line in PATH, after: TEXT          (the block's lines go after the line holding TEXT)
Usage: example_feature_test.py SOURCE_ROOT SCRATCH_DIR [JOBS [OPTIMIZE]]
OPTIMIZE is the -O option of the build that runs it, so that the compiler cache answers.
"""
import os
import re
import shutil
import subprocess
import sys

root, scratch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
jobs = sys.argv[3] if len(sys.argv) > 3 else '2'
optimize = sys.argv[4] if len(sys.argv) > 4 else '-O2'
FEATURE = 'canteen'


def fail(message):
    print(f'FAIL: {message}')
    sys.exit(1)


def example_blocks(text):
    """(kind, path, anchor, lines) for each block of the example section."""
    start = text.find('## A small example')
    if start < 0:
        fail('docs/feature.md has no "A small example"')
    end = text.find('\n## ', start + 1)
    section = text[start:end if end > 0 else len(text)]
    blocks, current = [], None
    for line in section.split('\n'):
        if line.startswith('    ') or (current is not None and line.strip() == ''):
            body = line[4:]
            new = re.match(r'// new file: (\S+)$', body)
            added = re.match(r'// one line in (\S+), after: (.+)$', body)
            if new or added:
                current = ['new', new.group(1), None, []] if new else ['line', added.group(1), added.group(2), []]
                blocks.append(current)
            elif current is not None:
                current[3].append(body)
        else:
            current = None
    for block in blocks:
        while block[3] and not block[3][-1].strip():
            block[3].pop()
    return blocks


def allowed(path, kind):
    """Whether the table of docs/feature.md lets a feature touch this path so."""
    own = (f'app/zanth_{FEATURE}/', f'tests/app/zanth_{FEATURE}/')
    if kind == 'new':
        return (path.startswith(own) or path == f'teststand/endpoints/{FEATURE}.cpp'
                or path == f'screens/{FEATURE}_shots.cpp')
    return path in ('app/CMakeLists.txt', 'app/zanth_core/feature_modules.cpp',
                    'app/zanth_common/router/route_tree.cpp', 'app/zanth_core/composition_root.cpp')


with open(os.path.join(root, 'docs', 'feature.md'), encoding='utf-8') as f:
    blocks = example_blocks(f.read())
if not any(kind == 'new' for kind, *_ in blocks):
    fail('the example adds no file')
for kind, path, _, lines in blocks:
    if not allowed(path, kind):
        fail(f'the example touches {path} ({kind}), which the table does not list')
    if kind == 'line' and len(lines) != 1:
        fail(f'"one line in {path}" holds {len(lines)} lines')

# The scratch tree: the tracked files as they are in the work tree.
source = os.path.join(scratch, 'src')
if os.path.exists(scratch):
    shutil.rmtree(scratch)
listed = subprocess.run(['git', '-C', root, 'ls-files', '-z', '--cached', '--others', '--exclude-standard'],
                        capture_output=True, check=True).stdout.decode().split('\0')
for rel in filter(None, listed):
    origin = os.path.join(root, rel)
    if not os.path.isfile(origin) or rel.startswith('build/'):
        continue
    target = os.path.join(source, rel)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(origin, target, follow_symlinks=False)

for kind, path, anchor, lines in blocks:
    target = os.path.join(source, path)
    if kind == 'new':
        if os.path.exists(target):
            fail(f'{path} exists already')
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')
        continue
    with open(target, encoding='utf-8') as f:
        text = f.read().split('\n')
    at = [i for i, line in enumerate(text) if anchor.strip() in line]
    if len(at) != 1:
        fail(f'"{anchor}" is in {len(at)} lines of {path}, not one')
    text.insert(at[0] + 1, lines[0])
    with open(target, 'w', encoding='utf-8') as f:
        f.write('\n'.join(text))

# Inside the copy, as build/ is in a clone: the compiler cache keys paths relative to the tree,
# so what the work tree compiled is a hit here and only what the feature changes compiles.
build = os.path.join(source, 'build')
env = dict(os.environ)
steps = [
    ['cmake', '-S', source, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
     f'-DLUMO_OPTIMIZE={optimize}'],
    ['cmake', '--build', build, '-j', jobs, '--target', f'zanth_{FEATURE}_composed_tests', 'teststand', 'screens'],
]
for step in steps:
    result = subprocess.run(step, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        fail(f'{" ".join(step[:3])} ...:\n{(result.stdout + result.stderr)[-6000:]}')
program = os.path.join(build, 'bin', f'zanth_{FEATURE}_composed_tests')
if not os.path.exists(program):
    found = [os.path.join(d, n) for d, _, ns in os.walk(build) for n in ns if n == f'zanth_{FEATURE}_composed_tests']
    if not found:
        fail('the feature\'s composed test program was not built')
    program = found[0]
env.setdefault('QT_QPA_PLATFORM', 'offscreen')
result = subprocess.run([program], capture_output=True, text=True, env=env, cwd=build)
print(result.stdout[-3000:])
if result.returncode != 0 or '[  PASSED  ] 1 test' not in result.stdout:
    fail(f'the feature\'s test did not pass:\n{result.stderr[-3000:]}')
listed = subprocess.run([os.path.join(build, 'bin', 'screens'), '--list'], capture_output=True, text=True, env=env)
if f'{FEATURE}_menu' not in listed.stdout.split():
    fail(f'the screens do not list the feature\'s shot:\n{listed.stdout[-2000:]}{listed.stderr[-2000:]}')
shutil.rmtree(scratch, ignore_errors=True)
print('ok: the example feature builds alone and its test passes')
