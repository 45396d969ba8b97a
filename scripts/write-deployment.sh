#!/usr/bin/env bash
# Writes a deployment file whose every environment points at one local test back end, with the
# stand's realm, client and secret (teststand/fixtures/auth/client.json) and domain words that
# give the stand's logins.
#   scripts/write-deployment.sh <file> <stand origin> [vesk]
# <stand origin>: http://127.0.0.1:PORT (http only on 127.0.0.1, [::1] or localhost) or https://host[:port].
# "vesk" names the Vesk package as the installed one, so that the program runs that flavour.
# The program reads the file from beside itself, or from $LUMO_DEPLOYMENT_FILE.
set -euo pipefail

usage() {
  echo "usage: $0 <file> <stand origin> [vesk]" >&2
  exit 2
}
[ $# -ge 2 ] && [ $# -le 3 ] || usage
file=$1
origin=${2%/}
flavour=${3:-main}
[ "$flavour" = main ] || [ "$flavour" = vesk ] || usage

port='(:[0-9]{1,5})?'
if ! [[ $origin =~ ^https://[A-Za-z0-9.-]+$port$ || $origin =~ ^http://(127\.0\.0\.1|localhost|\[::1\])$port$ ]]; then
  echo "write-deployment: '$origin' is not an origin such as http://127.0.0.1:8080" \
       "(http only for a loopback host, no path)" >&2
  exit 2
fi

b64() { printf '%s' "$1" | base64 -w0; }

# The stand's sign-in client, so that the program's token requests are the ones it accepts.
client_file="$(cd "$(dirname "$0")/.." && pwd)/teststand/fixtures/auth/client.json"
stand_value() {
  local v
  v=$(sed -n "s/^ *\"$1\": *\"\([^\"]*\)\".*/\1/p" "$client_file" | head -n1)
  if [ -z "$v" ]; then
    echo "write-deployment: no \"$1\" in $client_file" >&2
    exit 1
  fi
  printf '%s' "$v"
}
realm=$(stand_value realm)
client=$(stand_value clientId)
secret=$(stand_value clientSecret)

vesk_package=invalid.example.vesk
package=invalid.example.mainhall
[ "$flavour" = vesk ] && package=$vesk_package

tmp=$(mktemp "${file}.XXXXXX")
trap 'rm -f "$tmp"' EXIT
cat > "$tmp" <<JSON
{
  "_about": "Test deployment: every environment is the local test back end $origin.",
  "environments": {
    "prod": {"origin": "$(b64 "$origin")", "clientSecret": "$secret", "realm": "$realm"},
    "fakeProd": {"origin": "$(b64 "$origin")", "clientSecret": "$secret", "realm": "$realm"},
    "dev": {"origin": "$(b64 "$origin")", "clientSecret": "$secret", "realm": "$realm"},
    "mtest": {"origin": "$origin", "realm": "$realm"},
    "vesk": {"origin": "$(b64 "$origin")", "realm": "$realm", "clientId": "$client"},
    "veskProd": {"origin": "$(b64 "$origin")", "realm": "$realm", "clientId": "$client"},
    "custom": {"origin": "$origin"}
  },
  "mainClientId": "$(b64 "$client")",
  "veskClientSecret": "$secret",
  "_loginDomains": "The stand's logins: ivan.petrov + ГО is ivan.petrov@go.lumo.test, + РФ @rf.lumo.test, + Корвейн @lumo-corvane.test.",
  "loginDomains": {
    "goPrefix": "go.", "goSuffix": ".test",
    "rfPrefix": "rf.", "rfSuffix": ".test",
    "corvaneSuffix": "-corvane.test",
    "fakeProdCorvaneSuffix": ".test"
  },
  "texts": {
    "domain": "$(b64 lumo)",
    "corvaneDomain": "$(b64 corvane)",
    "androidBundleId": "$(b64 invalid.example.mainhall)",
    "insuarance": "$(b64 'Example Insurance')",
    "urlForVcard": "$(b64 https://www.example.invalid)",
    "organizationForVcard": "$(b64 'Example Organisation')",
    "universityAppName": "$(b64 'Example University')",
    "yourIdeas": "$(b64 'Example Ideas')",
    "cardNumber": "$(b64 'Example card number')"
  },
  "apps": {
    "zanth": {"title": "Example Main", "webAddress": "https://web.example.invalid", "appName": "example-mainhall"},
    "vesk": {"title": "Example Vesk", "webAddress": "https://web.vesk.example.invalid", "appName": "example-vesk",
             "packageId": "$vesk_package"}
  },
  "package": {"name": "$package"},
  "basePhoneNumber": "70000000000",
  "marketPlaceLogin": "pix-demo5",
  "portals": {
    "intranet": "$origin/portal",
    "learning": "$origin/learning",
    "serviceDesk": "$origin/servicedesk",
    "insurerAccount": "$origin/insurer"
  },
  "crashReports": {"dsn": "$origin/crash-reports/api/v1/reports"}
}
JSON
mv "$tmp" "$file"
trap - EXIT
