# Kavrel: the two commands a user and CI need.
#   make test  - installs what is missing, builds every flavour, runs every test
#   make run   - builds a Windows flavour (FLAVOUR=win64, the default, or
#                win32, the release) and starts the player under Wine
.PHONY: test run build deps fuzz dist install clean

test:
	@bash tools/make/test.sh

FLAVOUR ?= win64

run:
	@bash tools/make/run.sh $(FLAVOUR)

build:
	@bash tools/make/build.sh

deps:
	@bash tools/make/deps.sh

fuzz:
	@bash tools/make/fuzz.sh

dist:
	@bash tools/make/dist.sh

# The native kvlcli and its plug-ins under PREFIX (default /usr/local).
install:
	@PREFIX="$(PREFIX)" bash tools/make/install.sh

clean:
	rm -rf build dist
