varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

const vec3 kLuminance = vec3(0.299, 0.587, 0.114);

void main() {
    vec4 tinted = texture2D(u_texture, v_texCoord) * v_color;
    gl_FragColor = vec4(vec3(dot(tinted.rgb, kLuminance)), tinted.a);
}
