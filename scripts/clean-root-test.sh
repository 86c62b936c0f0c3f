#!/usr/bin/env bash
# Runs the README's two commands as a new user would: in a fresh minimal
# Debian 12 root (debootstrap --variant=minbase), as root on a clone of the
# repository's committed HEAD in /root/tarnwick (root's home, mode 700),
# cold (no cache, nothing installed by hand).
# Prints each command's exit status and time and the test summary; exits 0
# only when both commands do. Needs root and Debian's package mirror, and
# some 5 GB in the work folder; takes from half an hour to an hour.
#
#   bash scripts/clean-root-test.sh [--cores N] [--dir DIR] [--keep] [--mirror URL]
#
#   --cores N     run both commands on N processors (nproc then says N)
#   --dir DIR     work folder (default: a new one under /var/tmp); the root
#                 is made in DIR/root, the logs are left in DIR
#   --keep        keep the root afterwards (it is removed by default)
#   --mirror URL  Debian mirror (default http://deb.debian.org/debian)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cores=""
work=""
keep=0
mirror=http://deb.debian.org/debian
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=${2:?--cores needs a number}; shift 2 ;;
    --dir) work=${2:?--dir needs a folder}; shift 2 ;;
    --keep) keep=1; shift ;;
    --mirror) mirror=${2:?--mirror needs a URL}; shift 2 ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "clean-root: unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
done
say() { echo "clean-root: $*"; }
die() { echo "clean-root: $*" >&2; exit 2; }

[ "$(id -u)" = 0 ] || die "needs root (debootstrap, mount and chroot)"
if [ -n "$cores" ]; then
  [[ "$cores" =~ ^[1-9][0-9]*$ ]] || die "--cores needs a positive number, not '$cores'"
  # The first N of the processors this process may use.
  allowed=()
  IFS=, read -ra ranges < <(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  for r in "${ranges[@]}"; do
    for ((c = ${r%-*}; c <= ${r#*-}; c++)); do allowed+=("$c"); done
  done
  [ "$cores" -le ${#allowed[@]} ] || die "--cores $cores: only ${#allowed[@]} processors here"
  cpus=$(IFS=,; echo "${allowed[*]:0:$cores}")
  pin=(taskset -c "$cpus")
else
  pin=()
fi
if ! command -v debootstrap >/dev/null; then
  say "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
fi
head=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  say "note: uncommitted changes are not tested, only HEAD $head"
fi

if [ -z "$work" ]; then work=$(mktemp -d /var/tmp/tarnwick-clean-root.XXXXXX); fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
root="$work/root"
[ ! -e "$root" ] || die "$root exists already; remove it or choose another --dir"

mounts=()
cleanup() {
  local code=$? pid m
  # Processes the commands left behind in the root (a test's server, say).
  for pid in /proc/[0-9]*; do
    if [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ]; then kill -9 "${pid#/proc/}" 2>/dev/null || true; fi
  done
  for ((m = ${#mounts[@]} - 1; m >= 0; m--)); do
    umount "${mounts[m]}" 2>/dev/null || umount -l "${mounts[m]}" || true
  done
  if [ "$keep" = 1 ]; then
    say "root kept in $root"
  elif [ -d "$root" ]; then
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
      say "something is still mounted under $root; not removing it"
    else
      rm -rf --one-file-system "$root"
    fi
  fi
  say "logs in $work"
  exit "$code"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say "debootstrap --variant=minbase bookworm into $root (log: $work/debootstrap.log)"
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 \
  || die "debootstrap failed; see $work/debootstrap.log"
say "debootstrap done in $((SECONDS - start)) s"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# What every installed or container Debian has and a bare debootstrap lacks:
# without /etc/hosts, "localhost" does not resolve.
if [ ! -s "$root/etc/hosts" ]; then
  printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
fi

mount_in() { # type, target below the root, options
  mount -t "$1" "$1" "$root/$2" -o "$3"
  mounts+=("$root/$2")
}
mount_in proc proc nosuid,nodev,noexec
mount_in sysfs sys ro,nosuid,nodev,noexec
mount_in devtmpfs dev mode=0755,nosuid
mount_in devpts dev/pts mode=0620,gid=5,nosuid,noexec
mount_in tmpfs dev/shm mode=1777,nosuid,nodev

# The committed HEAD, as a new user's clone would have it: in root's home,
# which Debian closes to every other user (mode 700), as on a fresh machine
# where root clones into ~; a test that runs the program as another user
# must not need any path of the checkout.
chmod 700 "$root/root"
git clone -q --no-hardlinks --no-checkout "$repo" "$root/root/tarnwick"
git -C "$root/root/tarnwick" checkout -q --detach "$head"
say "testing $(git -C "$repo" log -1 --format='%h %s' "$head" | cut -c1-72)"
say "on ${cores:-$(nproc)} processors${cores:+ ($cpus)}; the clone in /root/tarnwick, /root mode $(stat -c %a "$root/root")"

# Runs one README command in the root, as root in a login-like environment
# without a display; notes its exit status and time.
declare -A status took
run_in_root() { # name, command
  local name=$1 command=$2 log="$work/$1.log" begin=$SECONDS
  say "$command (log: $log)"
  status[$name]=0
  "${pin[@]}" env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    chroot "$root" /bin/bash -c "cd /root/tarnwick && $command" >"$log" 2>&1 || status[$name]=$?
  local seconds=$((SECONDS - begin))
  took[$name]=$(printf '%dm%02ds' $((seconds / 60)) $((seconds % 60)))
  say "$command: exit ${status[$name]} in ${took[$name]}"
  tail -n 3 "$log" | sed 's/^/  | /'
}
run_in_root run "bash scripts/run.sh"
run_in_root test "bash scripts/test.sh"

summary=$(grep -E '^[0-9]+% tests passed' "$work/test.log" | tail -n 1 || true)
say "---"
say "HEAD $head, ${cores:-$(nproc)} processors"
say "bash scripts/run.sh:  exit ${status[run]} in ${took[run]}"
say "bash scripts/test.sh: exit ${status[test]} in ${took[test]}; ${summary:-no ctest summary}"
if [ "${status[test]}" != 0 ]; then
  sed -n '/tests failed out of/,$p' "$work/test.log" | sed 's/^/  | /'
fi
[ "${status[run]}" = 0 ] && [ "${status[test]}" = 0 ]
