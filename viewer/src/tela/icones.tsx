// Line icons on a 24-unit grid with round ends. They stay hidden next to the
// button labels and replace them in the narrow toolbar.
import type { ReactNode } from "react";

function Icone({ children, tamanho = 18 }: { children: ReactNode; tamanho?: number }) {
  return (
    <svg
      className="icone"
      width={tamanho}
      height={tamanho}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.75}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {children}
    </svg>
  );
}

export function IconePasta() {
  return (
    <Icone>
      <path d="M3.5 6.5v11a1.5 1.5 0 0 0 1.5 1.5h14a1.5 1.5 0 0 0 1.5-1.5v-8A1.5 1.5 0 0 0 19 8h-7l-2-2.5H5A1.5 1.5 0 0 0 3.5 7" />
    </Icone>
  );
}

export function IconeBaixar() {
  return (
    <Icone>
      <path d="M12 4v11" />
      <path d="M7.5 10.5 12 15l4.5-4.5" />
      <path d="M4.5 16.5v2a1.5 1.5 0 0 0 1.5 1.5h12a1.5 1.5 0 0 0 1.5-1.5v-2" />
    </Icone>
  );
}

export function IconeImpressora() {
  return (
    <Icone>
      <path d="M7 8.5V4h10v4.5" />
      <path d="M7 17H5a1.5 1.5 0 0 1-1.5-1.5v-5.5A1.5 1.5 0 0 1 5 8.5h14a1.5 1.5 0 0 1 1.5 1.5v5.5A1.5 1.5 0 0 1 19 17h-2" />
      <path d="M7 14h10v6H7z" />
      <path d="M16.5 11.5h.01" />
    </Icone>
  );
}

export function IconeAjustes() {
  return (
    <Icone>
      <path d="M4 7h9" />
      <path d="M17 7h3" />
      <path d="M15 5v4" />
      <path d="M4 17h3" />
      <path d="M11 17h9" />
      <path d="M9 15v4" />
    </Icone>
  );
}

export function IconeInfo() {
  return (
    <Icone>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M12 11v5.5" />
      <path d="M12 7.75h.01" />
    </Icone>
  );
}

export function IconeSeta() {
  return (
    <Icone tamanho={14}>
      <path d="m6.5 9.5 5.5 5.5 5.5-5.5" />
    </Icone>
  );
}

// The update badge's bell: at 9 px a line drawing would vanish, so it is
// filled.
export function IconeSino() {
  return (
    <svg className="selo-sino" width={9} height={9} viewBox="0 0 24 24" aria-hidden="true" focusable="false">
      <path d="M12 2.5a6.5 6.5 0 0 0-6.5 6.5v4.5L3.5 17.5h17l-2-4V9A6.5 6.5 0 0 0 12 2.5z" fill="currentColor" />
      <path d="M9 19.5a3 3 0 0 0 6 0z" fill="currentColor" />
    </svg>
  );
}

// The maker's mark: a green hexagon with a dark monogram.
export function MarcaTavorin({ tamanho }: { tamanho: number }) {
  return (
    <svg className="marca-tavorin" width={tamanho} height={tamanho} viewBox="0 0 32 32" role="img" aria-label="Tavorin">
      <path d="M16 1.5 28.6 8.75v14.5L16 30.5 3.4 23.25V8.75z" fill="#5FD434" />
      <path
        d="M9.5 10.5h13M16 10.5v12.5M12.5 16.5 16 20l3.5-3.5"
        fill="none"
        stroke="#14301a"
        strokeWidth={3}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}
