# make run   - set everything up, build, and run the saver full-screen under Wine
# make test  - set everything up, check the layout of the sources, build everything, and run every test
# make format-check - every tracked *.cpp and *.h as the checked-in .clang-format lays it out
# make build - build both .scr files, the X11 display mode (build/dist/linux/portena) and the web page
#              (build/dist/web/index.html, one self-contained file, with its preview and wallpaper files)
# make linux - only the display mode's packages, then the display mode alone (build/dist/linux/portena),
#              built with Debian's flags as its package is
# make web   - only the web page's packages, then the page alone (build/dist/web/), built and tested in
#              headless chromium
# make install-linux PREFIX=... - install what make linux built, stripped (it builds nothing: run it as
#              root after make linux), the settings file and manual page (default /usr, where
#              xscreensaver-settings looks); make uninstall-linux removes them and the folders left empty
# make deb   - only the display mode's packages and Debian's packaging tools, then dpkg-buildpackage -b:
#              build/dist/portena_VERSION-REVISION_ARCH.deb, its debug symbols package and the .changes
# make deb-source - the same tools, then dpkg-buildpackage -S: the source package in build/dist
# make dist  - build/dist/ポルテナ-VERSION.zip (both modules and a read-me), ポルテナ-VERSION-web.zip (the
#              web page's folder), ポルテナ-VERSION-setup.exe, the installer (VERSION: CMakeLists.txt's),
#              SHA256SUMS of these three, and the installer's winget manifest (build/dist/winget); the
#              same commit gives the same bytes (dates from SOURCE_DATE_EPOCH, default the last commit's
#              time). Signed (SHA-256 Authenticode: both modules, the uninstaller, the setup program) when
#              PORTENA_SIGN_CERT and PORTENA_SIGN_KEY (PEM files) or PORTENA_SIGN_PKCS12 name a
#              certificate; PORTENA_SIGN_PASSWORD_FILE, the file holding the key's or PKCS#12 file's
#              password; PORTENA_TIMESTAMP_URL, an RFC 3161 time-stamp server, each request given
#              PORTENA_TIMESTAMP_TIMEOUT seconds (default 60) (tools/sign-file). Without
#              a certificate, unsigned, and it says so
# make release-test - the last part of make test alone: a second build of what make dist and make deb
#              ship, in build/rebuild, must be the same byte for byte; a throwaway certificate signs make
#              dist's files, and make dist refuses what it must (tests/release)
# make bench - the tick benchmark of the drop animation, natively, then the
#              saver's CPU time and first frame under Wine beside a minimal program's,
#              the web page's CPU time in headless chromium beside a minimal page's,
#              and the Wayland saver's CPU time and memory on a headless sway beside a
#              minimal full-frame client's
# make soak  - a full-screen run of SOAK_SECONDS (default 600) under Wine, measured at its start and end
# make fuzz  - each libFuzzer program for FUZZ_SECONDS (default 60) on a copy of its corpus
# BUILD=DIR  - every tree, dist/ and the rest in DIR instead of build
SHELL := /bin/bash
JOBS ?= 2
# BUILD (default build) holds every tree and build/dist; the scripts that
# the targets run find it through PORTENA_BUILD_ROOT.
BUILD ?= build
ifneq ($(words $(BUILD)),1)
$(error BUILD is one folder, without spaces, not '$(BUILD)')
endif
# Targets name the trees as BUILD gives them: the checkout's own path may
# hold spaces, which make cannot take in a target. Commands take the
# absolute path, always quoted.
tree := $(patsubst %/,%,$(BUILD))
build_dir := $(if $(filter /%,$(tree)),$(tree),$(CURDIR)/$(tree))
export PORTENA_BUILD_ROOT := $(build_dir)
# The browser tests' npm modules (tools/install-packages puts them there).
export PORTENA_NODE_DIR := $(build_dir)/node
toolchain_win32 := cmake/toolchain-i686-w64-mingw32.cmake
toolchain_win64 := cmake/toolchain-x86_64-w64-mingw32.cmake

.PHONY: setup setup-web format-check build dist-parts test release-test run bench soak fuzz dist clean tree-native tree-win32 tree-win64 tree-web linux install-linux uninstall-linux deb deb-source web

setup:
	@tools/install-packages
# The web tree needs only the page's packages.
setup-web:
	@tools/install-packages web

# The 32-bit tree's installer carries the 64-bit tree's module: it is told
# where that tree is.
$(tree)/native/CMakeCache.txt: | setup
	cmake -S . -B "$(build_dir)/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Both trees' Wine prefixes are copies of the same base prefixes.
wine_base := -DPORTENA_WINE_BASE_DIR="$(build_dir)/wine-base"
$(tree)/win64/CMakeCache.txt: | setup
	cmake -S . -B "$(build_dir)/win64" -DCMAKE_TOOLCHAIN_FILE=$(toolchain_win64) -DPORTENA_DIST_DIR="$(build_dir)/dist/win64" \
	    $(wine_base)
$(tree)/win32/CMakeCache.txt: $(tree)/win64/CMakeCache.txt | setup
	cmake -S . -B "$(build_dir)/win32" -DCMAKE_TOOLCHAIN_FILE=$(toolchain_win32) -DPORTENA_DIST_DIR="$(build_dir)/dist/win32" \
	    -DPORTENA_WIN64_TREE="$(build_dir)/win64" $(wine_base)

# The display mode as it is installed: its own tree, without sanitizers or
# tests, which needs only the Linux packages, built as its Debian package is
# (debian/rules: dh's CMake build type and Debian's flags, hardened as that
# file asks). A test builds one elsewhere (LINUX_TREE, LINUX_DIST).
LINUX_TREE ?= $(tree)/linux
LINUX_DIST ?= $(build_dir)/dist/linux
deb_maint_options = $(shell sed -n 's/^export DEB_BUILD_MAINT_OPTIONS *= *//p' debian/rules)
deb_flag = $$(DEB_BUILD_MAINT_OPTIONS='$(deb_maint_options)' dpkg-buildflags --get $(1))
# CMake has no CPPFLAGS of its own: the preprocessor's go with the
# compiler's, as debhelper passes them.
$(LINUX_TREE)/CMakeCache.txt: debian/rules
	tools/install-packages linux
	cmake -S . -B "$(LINUX_TREE)" -DCMAKE_BUILD_TYPE=None -DPORTENA_SANITIZE=OFF -DPORTENA_TESTS=OFF \
	    -DCMAKE_C_FLAGS="$(call deb_flag,CFLAGS) $(call deb_flag,CPPFLAGS)" \
	    -DCMAKE_CXX_FLAGS="$(call deb_flag,CXXFLAGS) $(call deb_flag,CPPFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(call deb_flag,LDFLAGS)" -DPORTENA_DIST_DIR="$(LINUX_DIST)"

# The web page: the core as WebAssembly (Debian's emscripten, whose tools find
# their node modules only through NODE_PATH where node is not Debian's own).
emscripten_env := NODE_PATH=/usr/share/nodejs
$(tree)/web/CMakeCache.txt: | setup-web
	$(emscripten_env) emcmake cmake -S . -B "$(build_dir)/web" -DCMAKE_BUILD_TYPE=Release -DPORTENA_DIST_DIR="$(build_dir)/dist/web" \
	    -DPORTENA_NODE_DIR="$(PORTENA_NODE_DIR)"

tree-native: $(tree)/native/CMakeCache.txt
	cmake --build "$(build_dir)/native" -j$(JOBS)
tree-win32: $(tree)/win32/CMakeCache.txt
	cmake --build "$(build_dir)/win32" -j$(JOBS)
tree-win64: $(tree)/win64/CMakeCache.txt
	cmake --build "$(build_dir)/win64" -j$(JOBS)
tree-web: $(tree)/web/CMakeCache.txt
	$(emscripten_env) cmake --build "$(build_dir)/web" -j$(JOBS)

# What make dist packs: both modules and the page, without the tests.
dist-parts: $(tree)/win32/CMakeCache.txt $(tree)/win64/CMakeCache.txt $(tree)/web/CMakeCache.txt
	cmake --build "$(build_dir)/win32" -j$(JOBS) --target saver
	cmake --build "$(build_dir)/win64" -j$(JOBS) --target saver
	$(emscripten_env) cmake --build "$(build_dir)/web" -j$(JOBS)

build: dist-parts $(LINUX_TREE)/CMakeCache.txt
	cmake --build "$(LINUX_TREE)" -j$(JOBS) --target portena
	@ls -l "$(build_dir)"/dist/win32/*.scr "$(build_dir)"/dist/win64/*.scr "$(LINUX_DIST)/portena" \
	    "$(build_dir)/dist/web/index.html"

linux: $(LINUX_TREE)/CMakeCache.txt
	cmake --build "$(LINUX_TREE)" -j$(JOBS) --target portena

# The page alone: its tree, with its oracle, and that tree's tests.
web: tree-web
	tools/run-tests web

# /usr: the only place where xscreensaver-settings looks for settings files.
# Installing builds nothing, so that root writes nothing into the checkout.
PREFIX ?= /usr
linux_files := libexec/xscreensaver/portena share/xscreensaver/config/portena.xml share/man/man6/portena.6
install-linux:
	@for file in "$(LINUX_DIST)/portena" "$(LINUX_TREE)/linux/portena.6"; do \
	    [ -f "$$file" ] || { echo "install-linux: $$file is not built: run make linux first (as yourself)" >&2; exit 1; }; \
	done
	install -D -s -m 755 "$(LINUX_DIST)/portena" "$(DESTDIR)$(PREFIX)/libexec/xscreensaver/portena"
	install -D -m 644 linux/portena.xml "$(DESTDIR)$(PREFIX)/share/xscreensaver/config/portena.xml"
	install -D -m 644 "$(LINUX_TREE)/linux/portena.6" "$(DESTDIR)$(PREFIX)/share/man/man6/portena.6"
	@echo "Installed. Choose ポルテナ in xscreensaver-settings (see the read-me)."
# Each folder of a file goes too once it is empty, up to the prefix, as dpkg
# removes a package's folders: a folder that holds anything else stays.
uninstall-linux:
	@top=$$(realpath -m "$(DESTDIR)$(PREFIX)"); \
	for file in $(linux_files); do \
	    echo "rm -f $$top/$$file"; rm -f "$$top/$$file"; \
	done; \
	for file in $(linux_files); do \
	    dir=$$(dirname "$$top/$$file"); \
	    while [ "$${dir#$$top}" != "$$dir" ] && rmdir "$$dir" 2>/dev/null; do \
	        echo "rmdir $$dir"; \
	        [ "$$dir" != "$$top" ] || break; \
	        dir=$$(dirname "$$dir"); \
	    done; \
	done

deb:
	tools/install-packages deb
	JOBS=$(JOBS) tools/build-deb "$(build_dir)/deb" "$(build_dir)/dist"
deb-source:
	tools/install-packages deb
	tools/build-deb --source "$(build_dir)/deb" "$(build_dir)/dist"

format-check: | setup
	@tools/format-check

# Every tree's tests, then what is shipped, checked as a release.
test: format-check tree-native tree-win32 tree-win64 tree-web
	tools/run-tests
	$(MAKE) --no-print-directory release-test

# What is shipped, checked as a release (tests/release): a second build of it
# in $(BUILD)/rebuild is the same, byte for byte, and a throwaway certificate
# signs it.
release-test: dist-parts tree-win64
	JOBS=$(JOBS) tests/release/reproducible-test
	tests/release/signed-release-test
	tests/release/make-dist-test

run: build
	tools/run-saver

dist: dist-parts
	tools/make-dist

bench: $(tree)/win64/CMakeCache.txt $(tree)/web/CMakeCache.txt | setup
	cmake -S . -B "$(build_dir)/bench" -DCMAKE_BUILD_TYPE=Release -DPORTENA_SANITIZE=OFF -DPORTENA_BENCH=ON
	cmake --build "$(build_dir)/bench" -j$(JOBS) --target tick_benchmark
	"$(build_dir)/bench/bench/tick_benchmark" --benchmark_enable_random_interleaving=true
	cmake --build "$(build_dir)/win64" -j$(JOBS) --target saver minimal_saver perf_probe
	tools/perf-run
	$(emscripten_env) cmake --build "$(build_dir)/web" -j$(JOBS)
	tools/web-bench
	cmake --build "$(build_dir)/bench" -j$(JOBS) --target portena minimal_layer_shell commit_counter
	tools/wayland-bench

soak: tree-win64
	tools/soak-run

FUZZ_SECONDS ?= 60
fuzz_targets := command_line window_number layout

fuzz: | setup
	CC=clang CXX=clang++ cmake -S . -B "$(build_dir)/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPORTENA_FUZZ=ON
	cmake --build "$(build_dir)/fuzz" -j$(JOBS) --target $(addsuffix _fuzzer,$(fuzz_targets))
	@for n in $(fuzz_targets); do \
	    run="$(build_dir)/fuzz/run/$$n"; \
	    mkdir -p "$$run/corpus" "$$run/artifacts" && cp -n fuzz/corpus/$$n/* "$$run/corpus/" || exit 1; \
	    echo "== $$n: $(FUZZ_SECONDS) s"; \
	    "$(build_dir)/fuzz/fuzz/$${n}_fuzzer" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix="$$run/artifacts/" "$$run/corpus" || exit 1; \
	done

# Only the build folder, and never one that holds the checkout, nor / or home:
# a BUILD given by mistake must not take them.
clean:
	@dir=$$(realpath -m -- "$(build_dir)"); checkout=$$(realpath -- "$(CURDIR)"); \
	case "$$checkout/" in "$${dir%/}/"*) \
	    echo "make clean: BUILD=$(BUILD) is $$dir, which holds the checkout: not removed" >&2; exit 1 ;; esac; \
	if [ "$$dir" = / ] || [ "$$dir" = "$$(realpath -m -- ~)" ]; then \
	    echo "make clean: BUILD=$(BUILD) is $$dir: not removed" >&2; exit 1; \
	fi; \
	echo "rm -rf $$dir"; rm -rf -- "$$dir"
