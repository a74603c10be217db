#!/usr/bin/env node
// Rebuilds the engine's proto2 schema (.proto text) from the generated JavaScript modules that
// ship with its npm schema package (protobuf-es v1): each module is loaded and every exported
// message and enum is printed from its runtime field list.
//
//   node regenerate-proto.mjs <dir holding *_pb.js> <output dir>
//
// @bufbuild/protobuf 1.x must resolve from the modules' folder (it is their own dependency).
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";

const [srcArg, outArg] = process.argv.slice(2);
if (!srcArg || !outArg) {
  console.error("usage: regenerate-proto.mjs <dir with *_pb.js> <out dir>");
  process.exit(2);
}
const src = path.resolve(srcArg);
const out = path.resolve(outArg);
const req = createRequire(path.join(src, "index.js"));
const { ScalarType, proto2 } = req("@bufbuild/protobuf");

const enumTypeOf = (v) => {
  try { return proto2.getEnumType(v); } catch { return null; }
};

// typeName -> { kind, T, file }; file -> exported type names in order
const types = new Map();
const perFile = new Map();
let pkg = null;
for (const f of fs.readdirSync(src).filter((x) => x.endsWith("_pb.js")).sort()) {
  const text = fs.readFileSync(path.join(src, f), "utf8");
  const head = text.match(/@generated from file (\S+\.proto) \(package (\S+), syntax (\w+)\)/);
  if (!head) throw new Error(`${f}: no generator header`);
  const [, file, filePkg, syntax] = head;
  if (syntax !== "proto2") throw new Error(`${f}: syntax ${syntax}`);
  if (pkg && pkg !== filePkg) throw new Error(`two packages: ${pkg}, ${filePkg}`);
  pkg = filePkg;
  const names = [];
  for (let v of Object.values(req(path.join(src, f)))) {
    if (v && typeof v === "object" && typeof v.typeName !== "string") v = enumTypeOf(v) ?? v;
    if (!v || typeof v.typeName !== "string" || types.has(v.typeName)) continue;
    const message = typeof v === "function" && v.fields && typeof v.fields.list === "function";
    if (!message && !Array.isArray(v.values)) continue;
    types.set(v.typeName, { kind: message ? "message" : "enum", T: v, file });
    names.push(v.typeName);
  }
  perFile.set(file, names);
}

// A type named "pkg.Outer.Inner" is printed inside Outer when Outer is a message.
const nested = new Map();
const tops = new Map();
for (const [file, names] of perFile) {
  for (const name of names) {
    const parent = name.slice(0, name.lastIndexOf("."));
    if (types.get(parent)?.kind === "message") {
      if (!nested.has(parent)) nested.set(parent, []);
      nested.get(parent).push(name);
    } else {
      if (parent !== pkg) throw new Error(`${name}: scope ${parent}`);
      if (!tops.has(file)) tops.set(file, []);
      tops.get(file).push(name);
    }
  }
}

const short = (name) => name.slice(name.lastIndexOf(".") + 1);
const scalar = (t) => {
  const n = ScalarType[t];
  if (!n) throw new Error(`scalar ${t}`);
  return n.toLowerCase();
};
const ref = (kind, T, file, imports) => {
  if (kind === "scalar") return scalar(T);
  const t = types.get(T.typeName);
  if (!t) throw new Error(`unknown type ${T.typeName}`);
  if (t.file !== file) imports.add(t.file);
  return "." + T.typeName;
};
const defaultOption = (f) => {
  const d = f.default;
  if (d === undefined) return null;
  if (f.kind === "enum") return `default = ${f.T.values.find((x) => x.no === d)?.name ?? d}`;
  if (typeof d === "string") return `default = ${JSON.stringify(d)}`;
  if (d instanceof Uint8Array) return `default = "${[...d].map((b) => "\\" + b.toString(8).padStart(3, "0")).join("")}"`;
  if (typeof d === "number" && !Number.isFinite(d)) return `default = ${Number.isNaN(d) ? "nan" : d > 0 ? "inf" : "-inf"}`;
  return `default = ${d}`;
};
const field = (f, file, imports, inOneof) => {
  if (f.delimited) throw new Error(`${f.name}: groups are not handled`);
  if (f.kind === "map") return `map<${scalar(f.K)}, ${ref(f.V.kind, f.V.T, file, imports)}> ${f.name} = ${f.no};`;
  const label = inOneof ? "" : f.repeated ? "repeated " : f.req ? "required " : "optional ";
  const opts = [];
  if (f.repeated && f.packed) opts.push("packed = true");
  const d = defaultOption(f);
  if (d) opts.push(d);
  return `${label}${ref(f.kind, f.T, file, imports)} ${f.name} = ${f.no}${opts.length ? ` [${opts.join(", ")}]` : ""};`;
};
const printEnum = (E, ind) => {
  const numbers = E.values.map((v) => v.no);
  const lines = [`${ind}enum ${short(E.typeName)} {`];
  if (new Set(numbers).size !== numbers.length) lines.push(`${ind}  option allow_alias = true;`);
  for (const v of E.values) lines.push(`${ind}  ${v.name} = ${v.no};`);
  return [...lines, `${ind}}`];
};
const printMessage = (M, file, imports, ind) => {
  const lines = [`${ind}message ${short(M.typeName)} {`];
  for (const child of nested.get(M.typeName) ?? []) {
    const t = types.get(child);
    lines.push(...(t.kind === "enum" ? printEnum(t.T, ind + "  ") : printMessage(t.T, file, imports, ind + "  ")));
  }
  const oneofsDone = new Set();
  for (const f of M.fields.list()) {
    if (!f.oneof) { lines.push(`${ind}  ${field(f, file, imports, false)}`); continue; }
    if (oneofsDone.has(f.oneof.name)) continue;
    oneofsDone.add(f.oneof.name);
    lines.push(`${ind}  oneof ${f.oneof.name} {`);
    for (const g of f.oneof.fields) lines.push(`${ind}    ${field(g, file, imports, true)}`);
    lines.push(`${ind}  }`);
  }
  return [...lines, `${ind}}`];
};

fs.mkdirSync(out, { recursive: true });
for (const [file, names] of tops) {
  const imports = new Set();
  const body = names.flatMap((n) => {
    const t = types.get(n);
    return [...(t.kind === "enum" ? printEnum(t.T, "") : printMessage(t.T, file, imports, "")), ""];
  });
  const head = [`// Rebuilt from ${file.replace(/\.proto$/, "_pb.js")}; do not edit.`, `syntax = "proto2";`, "",
    `package ${pkg};`, "", "option optimize_for = SPEED;", "", ...[...imports].sort().map((i) => `import "${i}";`), ""];
  const target = path.join(out, file);
  const text = head.concat(body).join("\n");
  // Unchanged files keep their time stamp, so protoc and the compiler do not run again.
  if (!fs.existsSync(target) || fs.readFileSync(target, "utf8") !== text) fs.writeFileSync(target, text);
}
console.log(`${types.size} types in ${tops.size} files`);
